// Where the carousel is: a row of dots, the current page's one filled and the others rings (a
// shape, not a colour alone, tells them apart), and its place as "3 / 12". A long carousel shows a
// window of the dots that follows the current page.
#pragma once

#include <vector>

#include "engine/ui/PageView.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class PageDots final : public engine::Component {
public:
    engine::Ref<engine::UIPageView> m_view;
    std::vector<engine::Ref<engine::UIImage>> m_dots;  // the most dots shown at once
    engine::Ref<engine::UILabel> m_count;
    std::string m_filled, m_ring;  // textures of the current page's dot and of the others

    // The first page of a window of p_dots dots over p_pages pages that shows p_page, kept as
    // near the window's middle as the ends allow.
    [[nodiscard]] static int WindowStart(int p_page, int p_pages, int p_dots);
    // "3 / 12": the current page counted from 1.
    [[nodiscard]] static std::string CountText(int p_page, int p_pages);

protected:
    void Update() override;

private:
    int _page = -1, _pages = -1;
};

}  // namespace Tarvo
