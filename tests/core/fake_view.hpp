#pragma once
// A recording view for the rules: it logs every call, keeps the block sprites
// by name and reference in creation order, owns a fake clock that the waits
// advance, answers every box at once, and plays a script of inputs at chosen
// pumps. Whole games run in milliseconds.
//
// One object plays the drawing, the host and the time: the log shows the
// calls to all three in the order they came, and the script finds its pumps
// by the redraws and spawns around them.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/choices.hpp"
#include "core/random.hpp"
#include "core/view.hpp"

namespace stakari_test {

struct Sprite {
    core::SpriteRef ref;
    std::string name;
    core::Rect rect;
    core::ColourCode code = 0;
};

// Where the game stands at a pump. Sub-steps are counted by the redraws since
// the last spawn, so within a fall the n-th refreshField is sub-step n.
struct PumpInfo {
    int pump = 0;           // 1-based over the whole run
    int piece = 0;          // pieces spawned so far (the falling one included)
    int fallStep = 0;       // 1-based fall step of that piece
    int subStep = 0;        // 1..10 within the fall step
    int pumpInSubStep = 0;  // 1-based
};

// The entries of a call log that are calls of `op`.
int countOf(const std::vector<std::string>& entries, std::string_view op);

class FakeView final : public core::Drawing, public core::Host, public core::Time {
public:
    using Action = std::function<void()>;

    // --- Drawing ---
    core::SpriteRef addBlock(const std::string& name, float left, float top, core::ColourCode code) override;
    void paintBlock(core::SpriteRef sprite, core::ColourCode code) override;
    core::Rect blockRect(core::SpriteRef sprite) const override;
    core::Rect blockRect(const std::string& name) const override;
    void setBlockRect(core::SpriteRef sprite, const core::Rect& rect) override;
    void setBlockRect(const std::string& name, const core::Rect& rect) override;
    void removeBlock(const std::string& name) override;
    void clearBlocks() override;
    void refreshField() override;
    void showNext(core::ColourCode top, core::ColourCode middle, core::ColourCode bottom) override;
    void showScore(const std::string& text) override;
    void showSpeed(const std::string& text) override;
    void setRunning(bool running) override;

    // --- Host ---
    void notify(const std::string& text) override;
    void beep() override;
    std::string text(core::TextId id) const override;
    core::WindowState windowState() const override { return windowState_; }
    void endProgram() override;

    // --- Time ---
    void pumpEvents(double maxSeconds) override;
    double clock() override;
    void holdFrame() override;

    // --- The call log: one entry per call, "Op arg arg ...". Sprites given by
    // reference appear as #id. Switch it off for long runs.
    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    void setLogging(bool on) { logging_ = on; }
    int count(std::string_view op) const { return countOf(log_, op); }
    // Entries of the log from the first one that starts with `prefix`.
    std::vector<std::string> logFrom(std::string_view prefix) const;
    // Called after every call with the op's name, also with the log off.
    void setObserver(std::function<void(std::string_view op)> observer) { observer_ = std::move(observer); }

    // --- The playfield ---
    // A sprite put there by a test, not logged (setting up a well).
    core::SpriteRef placeSprite(const std::string& name, float left, float top, core::ColourCode code);
    const Sprite* find(const std::string& name) const;
    const Sprite* find(core::SpriteRef ref) const;
    std::vector<Sprite> sprites() const;  // creation order
    std::size_t spriteCount() const { return sprites_.size(); }
    // The rect each removed sprite had when it was removed.
    const std::map<std::string, core::Rect>& removedRects() const { return removedRects_; }
    // Calls naming a sprite that is not there, or adding a name twice.
    const std::vector<std::string>& faults() const { return faults_; }

    // --- Labels and boxes ---
    const std::string& score() const { return score_; }
    const std::string& speed() const { return speed_; }
    std::optional<bool> isRunning() const { return running_; }
    const std::vector<std::string>& notices() const { return notices_; }
    int beeps() const { return beeps_; }
    int removals() const { return removals_; }
    void setLanguage(core::Language language) { language_ = language; }
    // Active unless a test says otherwise; not logged, as the rules may look often.
    void setWindowState(core::WindowState state) { windowState_ = state; }

    // --- The end of the program ---
    int endProgramCalls() const { return endProgramCalls_; }
    int callsAfterEnd() const { return callsAfterEnd_; }

    // --- The clock: seconds since midnight, restarting at 0. Each pump
    // advances it by its limit, or only by the lateness when it handled an
    // event (a real pump returns early then). ---
    void setClock(double secondsSinceMidnight) { clock_ = secondsSinceMidnight; }
    void setLateness(double seconds) { lateness_ = seconds; }
    void advance(double seconds);
    double elapsed() const { return elapsed_; }  // total fake time, never restarting
    // Fake time at every spawn (the first addBlock of each piece).
    const std::vector<double>& spawnTimes() const { return spawnTimes_; }

    // --- The script ---
    // Runs `action` inside the first pump for which `when` holds.
    void at(std::function<bool(const PumpInfo&)> when, Action action);
    void atPump(int pump, Action action);
    // At the first pump of the given sub-step of a piece's fall step.
    void atFallStep(int piece, int fallStep, int subStep, Action action);
    // Runs at every pump after the scripted actions; returns whether it
    // handled an event.
    void onEveryPump(std::function<bool(const PumpInfo&)> handler) { everyPump_ = std::move(handler); }
    // Runs inside the box-th box (1-based) before it is answered.
    void atNotify(int box, Action action);
    void onEveryNotify(std::function<void(const std::string&)> handler) { everyNotify_ = std::move(handler); }

private:
    struct Step {
        std::function<bool(const PumpInfo&)> when;
        Action action;
        bool done = false;
    };

    void record(std::string_view op, const std::string& args = {}) const;
    Sprite* lookup(core::SpriteRef ref, std::string_view op) const;
    Sprite* lookup(const std::string& name, std::string_view op) const;
    void erase(const std::string& name);
    core::SpriteRef makeSprite(const std::string& name, float left, float top, core::ColourCode code);
    bool runScript(const PumpInfo& info);

    // Sprites by id (ids rise, so this is creation order) and by name.
    mutable std::map<std::int32_t, Sprite> sprites_;
    std::unordered_map<std::string, std::int32_t> idByName_;
    std::int32_t nextId_ = 1;
    std::map<std::string, core::Rect> removedRects_;
    mutable std::vector<std::string> faults_;

    mutable std::vector<std::string> log_;
    bool logging_ = true;
    std::function<void(std::string_view)> observer_;

    std::string score_, speed_;
    std::optional<bool> running_;
    std::vector<std::string> notices_;
    int beeps_ = 0;
    int removals_ = 0;
    core::Language language_ = core::Language::Russian;
    core::WindowState windowState_ = core::WindowState::Active;

    bool ended_ = false;
    int endProgramCalls_ = 0;
    mutable int callsAfterEnd_ = 0;

    double clock_ = 0;
    double lateness_ = 1e-6;
    double elapsed_ = 0;
    std::vector<double> spawnTimes_;

    int pumps_ = 0;
    int addBlocks_ = 0;
    int refreshesSinceSpawn_ = 0;
    int pumpsSinceRefresh_ = 0;
    std::vector<Step> script_;
    std::function<bool(const PumpInfo&)> everyPump_;
    std::map<int, Action> notifyActions_;
    std::function<void(const std::string&)> everyNotify_;
};

// Colour codes to make a scripted generator draw, for a given colour count.
std::vector<float> drawsFor(const std::vector<core::ColourCode>& codes, int colourCount);

// A generator that plays back a list of numbers, round and round, and keeps
// a trace of draws and seeds.
class ScriptedRandom final : public core::RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {}
    void seed(std::uint32_t seed) override { trace_.push_back("seed " + std::to_string(seed)); }
    float next() override
    {
        trace_.push_back("next");
        const float value = values_[position_ % values_.size()];
        ++position_;
        return value;
    }
    // Plays these numbers from now on, from the first.
    void play(std::vector<float> values)
    {
        values_ = std::move(values);
        position_ = 0;
    }
    const std::vector<std::string>& trace() const { return trace_; }

private:
    std::vector<float> values_;
    std::size_t position_ = 0;
    std::vector<std::string> trace_;
};

}  // namespace stakari_test
