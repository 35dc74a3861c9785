/*
 * Polls a page view every frame and, when its page or page count differs from the last one seen,
 * repaints the row of dots and the count label.
 */
#include "game/collection/PageDots.h"

#include <algorithm>

namespace Tarvo {

// With 12 pages and 5 dots, page 0 gives 0, page 6 gives 4 (dots for pages 4 to 8) and page 11 is
// held at 7.
int PageDots::WindowStart(int p_page, int p_pages, int p_dots) {
    if (p_dots <= 0 || p_pages <= p_dots) return 0;
    const int page = std::clamp(p_page, 0, p_pages - 1);
    return std::clamp(page - p_dots / 2, 0, p_pages - p_dots);
}

std::string PageDots::CountText(int p_page, int p_pages) {
    if (p_pages <= 0) return {};
    return std::to_string(std::clamp(p_page, 0, p_pages - 1) + 1) + " / " + std::to_string(p_pages);
}

void PageDots::Update() {
    engine::UIPageView* view = m_view.Get();
    if (!view) return;
    const int page = view->CurrentPage(), pages = view->Model().PageCount();
    // Both start at -1, so the first frame with a view paints.
    if (page == _page && pages == _pages) return;
    _page = page;
    _pages = pages;
    const int dots = static_cast<int>(m_dots.size());
    const int first = WindowStart(page, pages, dots);
    for (int i = 0; i < dots; ++i) {
        engine::UIImage* dot = m_dots[static_cast<size_t>(i)].Get();
        if (!dot) continue;
        dot->gameObject().SetActive(i < pages);
        dot->m_texture = first + i == page ? m_filled : m_ring;
    }
    if (engine::UILabel* count = m_count.Get()) count->m_text = CountText(page, pages);
}

}  // namespace Tarvo
