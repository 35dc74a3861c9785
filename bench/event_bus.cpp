// The event bus against the signal libraries a C++ game would otherwise reach for.
//
// Every system delivers the same small message to the same kind of subscriber: an
// engine::Component on its own GameObject in a live World, whose handler adds the message into a
// member. Ours reaches it through its generation-checked handle (so the weak check is really
// paid); the others through a bound member function on the same class. After the run a table puts
// each case beside ours, so a slow-down in the bus shows up as a ratio, not as a raw number that
// depends on the machine.
#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

#include <algorithm>
#include <boost/signals2.hpp>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Vec.h"
#include "game/core/NotificationSystem.h"

namespace {

struct BusPayload {
    int a = 0;
    float b = 0;
    engine::Vec3 pos;
};

}  // namespace

namespace Tarvo {
template <>
struct IsBusEvent<BusPayload> : std::true_type {};
}  // namespace Tarvo

namespace {

using OurEvents = Tarvo::TypeList<BusPayload>;
using SigcSignal = sigc::signal<void(const BusPayload&)>;
using Signals2 = boost::signals2::signal<void(const BusPayload&)>;
using Signals2Dummy =
    boost::signals2::signal_type<void(const BusPayload&),
                                 boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;
using FunctionVector = std::vector<std::function<void(const BusPayload&)>>;

class Listener final : public engine::Component {
public:
    void HandleEvent(const BusPayload& p_message) {
        _sum += static_cast<float>(p_message.a) + p_message.b + p_message.pos.x;
    }
    [[nodiscard]] float Sum() const { return _sum; }

private:
    float _sum = 0;
};

const int kCounts[] = {1, 10, 100, 1000};

// A World holding n listeners, each on its own object, as a scene would.
struct Population {
    engine::World world;
    std::vector<Listener*> listeners;

    explicit Population(int n) {
        listeners.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            listeners.push_back(&engine::GameObject::Create("listener").AddComponent<Listener>());
    }
    [[nodiscard]] float Total() const {
        float total = 0;
        for (const Listener* l : listeners) total += l->Sum();
        return total;
    }
};

BusPayload MakePayload() {
    return BusPayload{3, 0.5f, engine::Vec3{1, 2, 3}};
}

// The bus keeps one process-wide list per message type and has no unsubscribe. Between cases it is
// emptied (and its buffer released, as destroying a signal would) so each case starts from nothing.
void ReleaseOurList() {
    std::vector<Tarvo::bus_detail::Entry>{}.swap(Tarvo::bus_detail::ListFor<BusPayload>().entries);
}

// The four systems behind one shape: Connect n listeners, Publish to all.

struct Ours {
    static constexpr const char* kName = "ours";
    explicit Ours(const std::vector<Listener*>& p_listeners) {
        for (Listener* l : p_listeners) Tarvo::NotificationSystem::SubscribeTo<OurEvents>(l);
    }
    ~Ours() { ReleaseOurList(); }
    Ours(const Ours&) = delete;
    Ours& operator=(const Ours&) = delete;
    static void Publish(const BusPayload& p_message) { Tarvo::NotificationSystem::Publish(p_message); }
};

struct Sigc {
    static constexpr const char* kName = "sigc++";
    SigcSignal signal;
    explicit Sigc(const std::vector<Listener*>& p_listeners) {
        for (Listener* l : p_listeners) signal.connect(sigc::mem_fun(*l, &Listener::HandleEvent));
    }
    void Publish(const BusPayload& p_message) { signal.emit(p_message); }
};

// Signals2 and std::function get a lambda holding the pointer: it fits their small-object buffers,
// which is the cheapest way either can bind a member function.
template <class S>
struct Boost {
    S signal;
    explicit Boost(const std::vector<Listener*>& p_listeners) {
        for (Listener* l : p_listeners) signal.connect([l](const BusPayload& p) { l->HandleEvent(p); });
    }
    void Publish(const BusPayload& p_message) { signal(p_message); }
};
struct BoostMutex : Boost<Signals2> {
    static constexpr const char* kName = "signals2";
    using Boost::Boost;
};
struct BoostDummy : Boost<Signals2Dummy> {
    static constexpr const char* kName = "signals2 dummy_mutex";
    using Boost::Boost;
};

struct Functions {
    static constexpr const char* kName = "std::function vector";
    FunctionVector handlers;
    explicit Functions(const std::vector<Listener*>& p_listeners) {
        for (Listener* l : p_listeners)
            handlers.emplace_back([l](const BusPayload& p) { l->HandleEvent(p); });
    }
    void Publish(const BusPayload& p_message) {
        for (auto& h : handlers) h(p_message);
    }
};

template <class System>
void BM_Publish(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Population population(n);
    if (Tarvo::NotificationSystem::EntryCount<BusPayload>() != 0) {
        state.SkipWithError("the bus list was not empty before the case");
        return;
    }
    const BusPayload message = MakePayload();
    {
        System system(population.listeners);
        for (auto _ : state) {
            system.Publish(message);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(population.Total());
    state.SetItemsProcessed(state.iterations() * n);
}

// Subscribe cost: the same prepared listeners are connected into a fresh list every iteration and
// the list is released at the end of it, for all four alike (a signal or vector built and
// destroyed; our list filled and its buffer freed). Creating the listeners is left out of the loop
// on purpose: it is the same for everyone and dwarfs the connect, and pausing the timer around it
// costs more than what is measured.
template <class System>
void BM_Subscribe(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Population population(n);
    for (auto _ : state) {
        System system(population.listeners);
        benchmark::DoNotOptimize(&system);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Collects real time per (operation, system, subscribers) while still printing the usual output.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // operation -> system -> subscribers -> samples in ns
    std::map<std::string, std::map<std::string, std::map<int, std::vector<double>>>> results;

    void ReportRuns(const std::vector<Run>& p_runs) override {
        benchmark::ConsoleReporter::ReportRuns(p_runs);
        for (const Run& run : p_runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;  // "operation/system"
            const size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            const double ns =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            results[name.substr(0, slash)][name.substr(slash + 1)][std::stoi(run.run_name.args)].push_back(
                ns);
        }
    }

    // Median of the repetitions, or a negative value when the case did not run.
    double Get(const std::string& p_op, const std::string& p_system, int p_n) const {
        auto op = results.find(p_op);
        if (op == results.end()) return -1;
        auto sys = op->second.find(p_system);
        if (sys == op->second.end()) return -1;
        auto cell = sys->second.find(p_n);
        if (cell == sys->second.end() || cell->second.empty()) return -1;
        std::vector<double> v = cell->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

const char* const kOthers[] = {Sigc::kName, BoostMutex::kName, BoostDummy::kName, Functions::kName};

void PrintTable(const CollectingReporter& p_reporter, const std::string& p_op) {
    std::printf("\n%s, real time per call; (ratio) = ours / other, below 1 means ours is faster\n",
                p_op.c_str());
    std::printf("%11s | %10s", "subscribers", "ours ns");
    for (const char* other : kOthers) std::printf(" | %31s", (std::string(other) + " ns (ratio)").c_str());
    std::printf("\n");
    for (int n : kCounts) {
        const double ours = p_reporter.Get(p_op, Ours::kName, n);
        if (ours < 0) continue;
        std::printf("%11d | %10.1f", n, ours);
        for (const char* other : kOthers) {
            const double t = p_reporter.Get(p_op, other, n);
            if (t <= 0) {
                std::printf(" | %31s", "-");
                continue;
            }
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.1f (%.2f)", t, ours / t);
            std::printf(" | %31s", cell);
        }
        std::printf("\n");
    }
}

void PrintGoals(const CollectingReporter& p_reporter) {
    const int n = 100;
    const double ours = p_reporter.Get("publish", Ours::kName, n);
    const double sigc = p_reporter.Get("publish", Sigc::kName, n);
    const double boost = p_reporter.Get("publish", BoostMutex::kName, n);
    const double dummy = p_reporter.Get("publish", BoostDummy::kName, n);
    if (ours <= 0 || sigc <= 0 || boost <= 0 || dummy <= 0) return;
    const bool beatsBoost = ours < boost && ours < dummy;
    const bool nearSigc = ours <= 1.5 * sigc;
    std::printf(
        "\npublish to %d: faster than signals2 (both mutexes): %s; within 1.5x of sigc++ (%.2fx): %s\n", n,
        beatsBoost ? "yes" : "NO", ours / sigc, nearSigc ? "yes" : "NO");
}

template <class... Systems>
void RegisterAll() {
    // Every system's publish cases first, then the subscribe cases, so neighbours in the table ran
    // close together in time.
    for (const char* op : {"publish/", "subscribe/"}) {
        const bool publish = op[0] == 'p';
        (
            [&] {
                auto* b = benchmark::RegisterBenchmark((std::string(op) + Systems::kName).c_str(),
                                                       publish ? BM_Publish<Systems> : BM_Subscribe<Systems>);
                for (int n : kCounts) b->Arg(n);
                b->Unit(benchmark::kNanosecond);
            }(),
            ...);
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll<Ours, Sigc, BoostMutex, BoostDummy, Functions>();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter, "publish");
    PrintTable(reporter, "subscribe");
    PrintGoals(reporter);
    benchmark::Shutdown();
    return 0;
}
