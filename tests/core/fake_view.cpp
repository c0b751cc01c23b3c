/*
 * Stands in for the drawing, host and time sides of a game and keeps a record of what the game
 * asks of them. Block adds and redraws move a few counters, which pumpEvents turns into a position
 * (piece, fall step, sub-step) that the scripted actions are matched against. Actions run inside
 * the pump or box that triggers them and may call back into the game, so pumps can nest. Fake time
 * moves only through advance, after a pump's actions have run or when a frame is held.
 */
#include "fake_view.hpp"

#include <cmath>
#include <sstream>

#include "core/game.hpp"

namespace stakari_test {

namespace {

std::string number(double value)
{
    // Whole numbers print without a decimal point, so 500.0 becomes "500" while 0.25 stays "0.25".
    // The bound keeps the cast to long long in range.
    if (value == std::floor(value) && std::fabs(value) < 1e9) return std::to_string(static_cast<long long>(value));
    std::ostringstream out;
    out.precision(10);
    out << value;
    return out.str();
}

std::string rectText(const core::Rect& r)
{
    return number(r.left) + " " + number(r.top) + " " + number(r.width) + " " + number(r.height);
}

std::string refText(core::SpriteRef ref) { return "#" + std::to_string(ref.id); }

// The string table entries the rules ask for, in each language.
const std::map<std::pair<core::TextId, core::Language>, std::string>& strings()
{
    using enum core::Language;
    static const std::map<std::pair<core::TextId, core::Language>, std::string> table{
        {{core::kTextStart, Russian}, "&Старт"}, {{core::kTextStop, Russian}, "&Стоп"},
        {{core::kTextPause, Russian}, "&Пауза"}, {{core::kTextGameOver, Russian}, "Вот и приплыли!"},
        {{core::kTextStart, English}, "&Start"}, {{core::kTextStop, English}, "&Stop"},
        {{core::kTextPause, English}, "&Pause"}, {{core::kTextGameOver, English}, "Game Over!"},
    };
    return table;
}

}  // namespace

// --- Recording ----------------------------------------------------------------

void FakeView::record(std::string_view op, const std::string& args) const
{
    // Counted before the observer runs, so an observer that checks callsAfterEnd() already sees
    // the current call.
    if (ended_) ++callsAfterEnd_;
    if (logging_) log_.push_back(args.empty() ? std::string(op) : std::string(op) + " " + args);
    if (observer_) observer_(op);
}

// Matches the whole op word: "Clear" does not count a "ClearBlocks" entry, because the op must be
// followed by a space or the end of the entry.
int countOf(const std::vector<std::string>& entries, std::string_view op)
{
    int n = 0;
    for (const std::string& entry : entries)
        if (entry.compare(0, op.size(), op) == 0 && (entry.size() == op.size() || entry[op.size()] == ' ')) ++n;
    return n;
}

// A plain prefix match, unlike countOf, so "Clear" does find "ClearBlocks". The result is empty
// when nothing matches.
std::vector<std::string> FakeView::logFrom(std::string_view prefix) const
{
    for (auto it = log_.begin(); it != log_.end(); ++it)
        if (it->compare(0, prefix.size(), prefix) == 0) return {it, log_.end()};
    return {};
}

// --- Sprites ------------------------------------------------------------------

core::SpriteRef FakeView::makeSprite(const std::string& name, float left, float top, core::ColourCode code)
{
    // A duplicate is noted but still made: the name then leads to the new sprite, while the older
    // one stays reachable by its reference.
    if (idByName_.count(name) != 0) faults_.push_back("AddBlock of an existing name " + name);
    const core::SpriteRef ref{nextId_++};
    sprites_[ref.id] = Sprite{ref, name, {left, top, 500, 500}, code};
    idByName_[name] = ref.id;
    return ref;
}

// Leaves the spawn counters alone, so blocks set up by a test don't shift the piece numbers the
// script relies on.
core::SpriteRef FakeView::placeSprite(const std::string& name, float left, float top, core::ColourCode code)
{
    return makeSprite(name, left, top, code);
}

// Notes a fault and returns null for an unknown sprite, so callers can carry on and the test sees
// the fault at the end.
Sprite* FakeView::lookup(core::SpriteRef ref, std::string_view op) const
{
    const auto it = sprites_.find(ref.id);
    if (it != sprites_.end()) return &it->second;
    faults_.push_back(std::string(op) + " of a missing sprite " + refText(ref));
    return nullptr;
}

Sprite* FakeView::lookup(const std::string& name, std::string_view op) const
{
    const auto it = idByName_.find(name);
    if (it != idByName_.end()) return &sprites_.at(it->second);
    faults_.push_back(std::string(op) + " of a missing sprite '" + name + "'");
    return nullptr;
}

const Sprite* FakeView::find(const std::string& name) const
{
    const auto it = idByName_.find(name);
    return it == idByName_.end() ? nullptr : &sprites_.at(it->second);
}

const Sprite* FakeView::find(core::SpriteRef ref) const
{
    const auto it = sprites_.find(ref.id);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<Sprite> FakeView::sprites() const
{
    std::vector<Sprite> all;
    for (const auto& [id, sprite] : sprites_) all.push_back(sprite);
    return all;
}

// The name must exist, as the iterator is used unchecked; removeBlock looks it up first. The rect
// is saved before the sprite goes, and a later removal under the same name overwrites it.
void FakeView::erase(const std::string& name)
{
    const auto it = idByName_.find(name);
    removedRects_[name] = sprites_.at(it->second).rect;
    sprites_.erase(it->second);
    idByName_.erase(it);
}

core::SpriteRef FakeView::addBlock(const std::string& name, float left, float top, core::ColourCode code)
{
    // A piece is three blocks, so a spawn begins when the count before this call is 0, 3, 6 and so
    // on; the test has to come before the increment.
    if (addBlocks_ % 3 == 0) spawnTimes_.push_back(elapsed_);
    ++addBlocks_;
    refreshesSinceSpawn_ = 0;
    pumpsSinceRefresh_ = 0;
    const core::SpriteRef ref = makeSprite(name, left, top, code);
    record("AddBlock", name + " " + number(left) + " " + number(top) + " " + std::to_string(code));
    return ref;
}

void FakeView::paintBlock(core::SpriteRef sprite, core::ColourCode code)
{
    if (Sprite* s = lookup(sprite, "PaintBlock")) s->code = code;
    record("PaintBlock", refText(sprite) + " " + std::to_string(code));
}

core::Rect FakeView::blockRect(core::SpriteRef sprite) const
{
    record("BlockRect", refText(sprite));
    const Sprite* s = lookup(sprite, "BlockRect");
    return s ? s->rect : core::Rect{};
}

core::Rect FakeView::blockRect(const std::string& name) const
{
    record("BlockRect", name);
    const Sprite* s = lookup(name, "BlockRect");
    return s ? s->rect : core::Rect{};
}

void FakeView::setBlockRect(core::SpriteRef sprite, const core::Rect& rect)
{
    if (Sprite* s = lookup(sprite, "SetBlockRect")) s->rect = rect;
    record("SetBlockRect", refText(sprite) + " " + rectText(rect));
}

void FakeView::setBlockRect(const std::string& name, const core::Rect& rect)
{
    if (Sprite* s = lookup(name, "SetBlockRect")) s->rect = rect;
    record("SetBlockRect", name + " " + rectText(rect));
}

void FakeView::removeBlock(const std::string& name)
{
    // A missing name is a fault, yet it still counts as a removal and is logged. Sprites dropped
    // by clearBlocks are not counted.
    if (lookup(name, "RemoveBlock")) erase(name);
    ++removals_;
    record("RemoveBlock", name);
}

void FakeView::clearBlocks()
{
    // Every sprite here is a block sprite, so all of them go.
    for (const auto& [id, sprite] : sprites_) removedRects_[sprite.name] = sprite.rect;
    sprites_.clear();
    idByName_.clear();
    record("ClearBlocks");
}

void FakeView::refreshField()
{
    ++refreshesSinceSpawn_;
    pumpsSinceRefresh_ = 0;
    record("RefreshField");
}

// --- Labels and boxes ---------------------------------------------------------

void FakeView::showNext(core::ColourCode top, core::ColourCode middle, core::ColourCode bottom)
{
    record("ShowNext", std::to_string(top) + " " + std::to_string(middle) + " " + std::to_string(bottom));
}

void FakeView::showScore(const std::string& text)
{
    score_ = text;
    record("ShowScore", text);
}

void FakeView::showSpeed(const std::string& text)
{
    speed_ = text;
    record("ShowSpeed", text);
}

void FakeView::setRunning(bool running)
{
    running_ = running;
    record("SetRunning", running ? "1" : "0");
}

void FakeView::notify(const std::string& text)
{
    // Stored first, so the size of the list is the 1-based number of this box.
    notices_.push_back(text);
    record("Notify", text);
    const auto it = notifyActions_.find(static_cast<int>(notices_.size()));
    if (it != notifyActions_.end()) {
        // Run from a copy, since the action may itself call atNotify for this box and replace the
        // stored function while it runs.
        const Action action = it->second;
        action();
    }
    if (everyNotify_) everyNotify_(text);
}

void FakeView::beep()
{
    ++beeps_;
    record("Beep");
}

std::string FakeView::text(core::TextId id) const
{
    record("Text", std::to_string(id));
    const auto it = strings().find({id, language_});
    if (it != strings().end()) return it->second;
    faults_.push_back("Text of an unknown ID " + std::to_string(id));
    return {};
}

void FakeView::endProgram()
{
    // Recorded before the flag is set, so the first EndProgram is not counted as a call after the
    // end, but a second one is.
    record("EndProgram");
    ended_ = true;
    ++endProgramCalls_;
}

// --- Clock and script ---------------------------------------------------------

void FakeView::advance(double seconds)
{
    // Time always moves on, also by less than the clock can tell apart.
    const double before = clock_;
    elapsed_ += seconds;
    clock_ += seconds;
    // Steps to the next representable time; should that reach the end of the day, the loop below
    // wraps it to 0.
    if (seconds > 0 && clock_ == before) clock_ = std::nextafter(before, core::kSecondsPerDay);
    while (clock_ >= core::kSecondsPerDay) clock_ -= core::kSecondsPerDay;
}

double FakeView::clock()
{
    record("Clock");
    return clock_;
}

void FakeView::pumpEvents(double maxSeconds)
{
    record("PumpEvents", number(maxSeconds));
    ++pumps_;
    ++pumpsSinceRefresh_;
    // The first redraw after a spawn belongs to sub-step 1, hence the minus one; a pump before any
    // redraw is also placed there.
    const int subSteps = refreshesSinceSpawn_ > 0 ? refreshesSinceSpawn_ - 1 : 0;
    // With 10 sub-steps, 24 redraws give index 23: fall step 23 / 10 + 1 = 3, sub-step 23 % 10 + 1
    // = 4. The piece number rounds up, so 1 to 3 added blocks mean piece 1 and the fourth means
    // piece 2.
    const PumpInfo info{pumps_, (addBlocks_ + 2) / 3, subSteps / core::kSubSteps + 1, subSteps % core::kSubSteps + 1,
                        pumpsSinceRefresh_};
    // The position is a snapshot taken before the actions, which may start a nested game and move
    // the counters.
    const bool handled = runScript(info);
    advance(handled ? lateness_ : maxSeconds + lateness_);
}

// Only time passes here: it is not counted as a pump and runs no scripted action.
void FakeView::holdFrame()
{
    record("HoldFrame");
    advance(core::kFrameSeconds);
}

bool FakeView::runScript(const PumpInfo& info)
{
    bool handled = false;
    // Actions may pump again (a nested game) and add steps: index, don't iterate.
    for (std::size_t i = 0; i < script_.size(); ++i) {
        if (script_[i].done || !script_[i].when(info)) continue;
        // Marked before the action runs, otherwise a nested pump that meets the same condition
        // would run it again.
        script_[i].done = true;
        // Copied because an action that adds steps can make the vector reallocate and destroy the
        // function being run.
        const Action action = script_[i].action;
        action();
        handled = true;
    }
    // Called even when a scripted step has already handled the pump; its result can only turn
    // handled on.
    if (everyPump_ && everyPump_(info)) handled = true;
    return handled;
}

void FakeView::at(std::function<bool(const PumpInfo&)> when, Action action)
{
    script_.push_back(Step{std::move(when), std::move(action)});
}

void FakeView::atPump(int pump, Action action)
{
    at([pump](const PumpInfo& info) { return info.pump == pump; }, std::move(action));
}

void FakeView::atFallStep(int piece, int fallStep, int subStep, Action action)
{
    at(
        [=](const PumpInfo& info) {
            return info.piece == piece && info.fallStep == fallStep && info.subStep == subStep;
        },
        std::move(action));
}

// A second action for the same box replaces the first.
void FakeView::atNotify(int box, Action action) { notifyActions_[box] = std::move(action); }

// With 7 colours, a code in slot 2 gives (2 + 0.5) / 7, about 0.357, well inside 2/7 to 3/7, so
// float rounding can't tip the draw into a neighbouring slot.
std::vector<float> drawsFor(const std::vector<core::ColourCode>& codes, int colourCount)
{
    // The middle of the code's slot of [0, 1).
    const core::CodesInPlay inPlay = core::codesInPlay(colourCount);
    std::vector<float> draws;
    draws.reserve(codes.size());
    for (const core::ColourCode code : codes)
        draws.push_back((static_cast<float>(inPlay.slotOf(code)) + 0.5f) / static_cast<float>(colourCount));
    return draws;
}

}  // namespace stakari_test
