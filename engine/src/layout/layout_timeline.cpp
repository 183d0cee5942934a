/*
 * Turns the timelines of a parsed layout document into keyframe animations and plays them on the
 * nodes of one root. attachTimelines looks up each track's node and each call's function up front,
 * parses the numeric keys, and leaves the player in the root's user object. run makes one timeline
 * current and starts a tagged action on the root; that action feeds elapsed time to advanceTo,
 * which writes the track values and then fires due sounds and calls, and finish reports completion
 * and starts any follow-up. Callbacks may switch timelines, so impl_->current is compared again
 * after they return.
 */
#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/layout/layout.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "layout_document.h"

namespace engine::layout {

using detail::parseFloat;
using detail::splitList;

namespace {

constexpr int kTimelineActionTag = 0x0CCB1000;

// Keys name the engine's easing curves: "in:rate", "sine-out", "elastic-in:period", ...
float easeValue(const std::string& ease, float t) {
    if (ease.empty() || ease == "linear") return t;
    // Holds the earlier key's value for the whole span and jumps only when t reaches 1.
    if (ease == "instant") return t >= 1.0f ? 1.0f : 0.0f;
    std::string kind = ease;
    float rate = 2.0f;
    bool hasArgument = false;
    if (size_t colon = ease.find(':'); colon != std::string::npos) {
        kind = ease.substr(0, colon);
        hasArgument = parseFloat(ease.substr(colon + 1), rate);
    }
    // The elastic curves must not inherit the default rate of 2, so without a readable argument
    // they use 0.3; "elastic-in:0.5" gives a period of 0.5.
    const float period = hasArgument ? rate : 0.3f;
    if (kind == "in") return easing::in(t, rate);
    if (kind == "out") return easing::out(t, rate);
    if (kind == "inout") return easing::inOut(t, rate);
    if (kind == "sine-in") return easing::sineIn(t);
    if (kind == "sine-out") return easing::sineOut(t);
    if (kind == "sine-inout") return easing::sineInOut(t);
    if (kind == "exp-in") return easing::exponentialIn(t);
    if (kind == "exp-out") return easing::exponentialOut(t);
    if (kind == "back-in") return easing::backIn(t);
    if (kind == "back-out") return easing::backOut(t);
    if (kind == "bounce-in") return easing::bounceIn(t);
    if (kind == "bounce-out") return easing::bounceOut(t);
    if (kind == "elastic-in") return easing::elasticIn(t, period);
    if (kind == "elastic-out") return easing::elasticOut(t, period);
    // An unknown curve name plays as linear instead of failing.
    return t;
}

// Parses a list of numbers in which a trailing "s" multiplies the number by the resolution scale:
// at scale 2, "10s" becomes 20 and "10" stays 10. One bad part fails the whole list and may leave
// out partly filled.
bool parseNumbers(const std::string& value, std::vector<float>& out) {
    out.clear();
    for (const std::string& part : splitList(value)) {
        std::string p = part;
        float factor = 1.0f;
        if (!p.empty() && p.back() == 's') {
            p.pop_back();
            factor = LayoutReader::resolutionScale();
        }
        float v = 0;
        if (!parseFloat(p, v)) return false;
        out.push_back(v * factor);
    }
    // An empty list counts as failure, so every numeric key that is kept has at least one value
    // and applyTrack can read v[0] without a check.
    return !out.empty();
}

}  // namespace

struct TimelinePlayer::Impl {
    struct Track {
        Node* node = nullptr;  // a node of the root's tree
        RefPtr<Node> hold;     // held unless it is the root itself
        std::string property;
        std::vector<detail::TrackKey> keys;
        // Runs parallel to keys: the entry at index i belongs to keys[i], and text properties get
        // an empty entry to keep the indexes aligned.
        std::vector<std::vector<float>> numbers;  // parsed key values (numeric properties)
    };
    struct Call {
        float t;
        // Empty when no resolver knew the name; advanceTo then skips the call.
        CallCallback fn;
        std::string name;
    };
    struct Timeline {
        std::string name;
        float length = 0;
        std::string next;
        std::vector<Track> tracks;
        std::vector<Call> calls;
        std::vector<detail::SoundKey> sounds;
    };
    std::vector<Timeline> timelines;
    // Points into timelines, so that vector must not grow or be reordered while a timeline is
    // current.
    const Timeline* current = nullptr;
    // Time of the previous advance. It starts below zero so that sounds and calls at time 0 count
    // as newly reached.
    float lastTime = -1.0f;

    // With duplicate names the first timeline wins.
    const Timeline* find(const std::string& name) const {
        for (const auto& t : timelines)
            if (t.name == name) return &t;
        return nullptr;
    }
};

namespace {

// Writes the track's value at the given time to its node. The search leaves i at the last key
// whose time has been reached, or at 0 before the first key, which relies on keys being in
// ascending time order.
void applyTrack(const TimelinePlayer::Impl::Track& tr, float time) {
    if (tr.keys.empty() || !tr.node) return;
    size_t i = 0;
    while (i + 1 < tr.keys.size() && tr.keys[i + 1].t <= time) ++i;
    const bool discrete = tr.property == "visible" || tr.property == "frame";
    // No blending takes place for visible and frame, after the last key or before the first; the
    // nearest valid key is used as it is.
    if (discrete || i + 1 >= tr.keys.size() || time < tr.keys[0].t) {
        size_t k = time < tr.keys[0].t ? 0 : i;
        const auto& key = tr.keys[k];
        if (tr.property == "visible") {
            bool v = true;
            LayoutReader::parseBool(key.value, v);
            tr.node->setVisible(v);
            return;
        }
        if (tr.property == "frame") {
            // A node that is not a sprite, or a frame name that is not found, leaves the display
            // unchanged.
            if (auto* s = dynamic_cast<Sprite*>(tr.node))
                if (SpriteFrame* f = spriteFrames().frameByName(key.value)) s->setDisplayFrame(f);
            return;
        }
        // Numeric properties go on below with the held key; the blend condition is false for both
        // held cases, so v stays that key's value.
        i = k;
    }
    const std::vector<float>& a = tr.numbers[i];
    std::vector<float> v = a;
    if (i + 1 < tr.keys.size() && time >= tr.keys[0].t) {
        const auto& from = tr.keys[i];
        const auto& to = tr.keys[i + 1];
        float span = to.t - from.t;
        // With keys 0 at 1 s and 100 at 3 s, time 1.5 gives u = 0.25 and a linear value of 25. The
        // curve is taken from the key being approached, not the one being left.
        float u = span > 0 ? std::clamp((time - from.t) / span, 0.0f, 1.0f) : 1.0f;
        float e = easeValue(to.ease, u);
        const std::vector<float>& b = tr.numbers[i + 1];
        // If the next key has fewer components, the extra ones keep the earlier key's value.
        for (size_t c = 0; c < v.size() && c < b.size(); ++c) v[c] = a[c] + (b[c] - a[c]) * e;
    }
    Node* n = tr.node;
    if (tr.property == "position" && v.size() >= 2) {
        n->setPosition(Vec2(v[0], v[1]));
    } else if (tr.property == "scale") {
        n->setScaleX(v[0]);
        // A single number scales both axes.
        n->setScaleY(v.size() >= 2 ? v[1] : v[0]);
    } else if (tr.property == "rotation") {
        n->setRotation(v[0]);
    } else if (tr.property == "opacity") {
        // Curves may overshoot their end values, so the result is rounded and clamped before the
        // cast; otherwise 260 would wrap to 4.
        if (auto* rgba = dynamic_cast<RgbaNode*>(n))
            rgba->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v[0]), 0L, 255L)));
    } else if (tr.property == "color" && v.size() >= 3) {
        auto c = [](float x) { return static_cast<uint8_t>(std::clamp(std::lround(x), 0L, 255L)); };
        if (auto* rgba = dynamic_cast<RgbaNode*>(n)) rgba->setColor(Color3B{c(v[0]), c(v[1]), c(v[2])});
    }
}

// Steps the player while the root runs.
class TimelineAction : public ActionInterval {
public:
    static TimelineAction* create(TimelinePlayer* player, float duration) {
        auto* a = new TimelineAction();
        a->initWithDuration(duration);
        a->player_ = player;
        return manage(a);
    }
    // Converts the action's 0 to 1 progress into seconds for the player.
    void update(float t) override {
        if (!player_ || finished_) return;
        // Callbacks run inside these calls and may drop other references to the player, so a local
        // one keeps it alive.
        RefPtr<TimelinePlayer> hold = player_;
        hold->advanceTo(t * duration());
        if (t >= 1.0f) {
            // Set before finish so that a further update cannot report completion twice.
            finished_ = true;
            hold->finish();
        }
    }
    // The copy drives the same player but starts with its own finished_ flag cleared.
    ActionInterval* clone() const override { return create(player_.get(), duration()); }
    const char* kind() const override { return "Timeline"; }

private:
    RefPtr<TimelinePlayer> player_;  // no cycle: the player does not hold the root
    bool finished_ = false;
};

}  // namespace

TimelinePlayer::TimelinePlayer() : impl_(std::make_unique<Impl>()) {}
TimelinePlayer::~TimelinePlayer() = default;

std::vector<std::string> TimelinePlayer::names() const {
    std::vector<std::string> out;
    for (const auto& t : impl_->timelines) out.push_back(t.name);
    return out;
}

bool TimelinePlayer::has(const std::string& name) const { return impl_->find(name) != nullptr; }

float TimelinePlayer::duration(const std::string& name) const {
    const Impl::Timeline* t = impl_->find(name);
    return t ? t->length : 0.0f;
}

// Starts a timeline from time 0. An unknown name returns false and leaves whatever is playing
// untouched.
bool TimelinePlayer::run(const std::string& name, float /*tween*/) {
    const Impl::Timeline* t = impl_->find(name);
    if (!t) {
        log("timeline %s not found", name.c_str());
        return false;
    }
    // The player has one current timeline and one clock, so the old action must go before a new
    // one starts driving them.
    if (root_) root_->stopActionByTag(kTimelineActionTag);
    impl_->current = t;
    impl_->lastTime = -1.0f;
    running_ = name;
    time_ = 0.0f;
    // Applies the first values at once instead of waiting for the next frame, and fires sounds and
    // calls placed at time 0.
    advanceTo(0.0f);
    if (root_) {
        Action* a = TimelineAction::create(this, t->length);
        a->setTag(kTimelineActionTag);
        root_->runAction(a);
    }
    return true;
}

// Ends playback without calling the completion callback; nodes keep the values last written.
void TimelinePlayer::stop() {
    if (root_) root_->stopActionByTag(kTimelineActionTag);
    impl_->current = nullptr;
    running_.clear();
}

// Moves the current timeline to an absolute time. Sounds and calls fire when they lie after the
// previous time and up to the new one: going from 0.5 to 0.6 fires an entry at 0.6, and the next
// step does not repeat it. Moving backwards updates the tracks but fires nothing.
void TimelinePlayer::advanceTo(float seconds) {
    const Impl::Timeline* t = impl_->current;
    if (!t) return;
    float previous = impl_->lastTime;
    time_ = seconds;
    // Stored before any callback runs, so a timeline started from a call keeps its own lastTime.
    impl_->lastTime = seconds;
    for (const auto& tr : t->tracks) applyTrack(tr, seconds);
    RefPtr<TimelinePlayer> hold(this);
    for (const auto& s : t->sounds)
        if (s.t > previous && s.t <= seconds) audio().playEffect(s.file, false);
    for (const auto& c : t->calls) {
        if (c.t > previous && c.t <= seconds && c.fn) {
            c.fn(root_);
            if (impl_->current != t) return;  // the call started another timeline
        }
    }
}

void TimelinePlayer::finish() {
    const Impl::Timeline* t = impl_->current;
    if (!t) return;
    RefPtr<TimelinePlayer> hold(this);
    // Brings the tracks to their exact end values and fires whatever is still due; entries already
    // passed are not fired again.
    advanceTo(t->length);
    if (impl_->current != t) return;
    std::string name = t->name;
    std::string next = t->next;
    // Cleared before the callback so that a timeline started there can be recognised below, in
    // which case the chained one is not started.
    impl_->current = nullptr;
    running_.clear();
    lastCompleted_ = name;
    if (completion_) {
        // A copy is called because the callback may replace completion_ while it is running.
        Completion fn = completion_;
        fn(name);
    }
    if (!next.empty() && impl_->current == nullptr) run(next);
}

// Builds the player for root. A track with an unknown node or a bad key is logged and dropped,
// while the rest of its timeline still loads.
void LayoutReader::attachTimelines(const detail::Document& doc, Node* root) {
    auto* player = new TimelinePlayer();
    player->root_ = root;
    for (const detail::Timeline& src : doc.timelines) {
        TimelinePlayer::Impl::Timeline tl;
        tl.name = src.name;
        tl.length = src.length;
        tl.next = src.next;
        tl.sounds = src.sounds;
        for (const detail::Track& t : src.tracks) {
            TimelinePlayer::Impl::Track tr;
            if (t.node.empty()) {
                tr.node = root;
            } else {
                auto it = byName_.find(t.node);
                if (it == byName_.end()) {
                    log("layout reader: %s: timeline %s animates unknown node %s", fileLabel_.c_str(),
                        src.name.c_str(), t.node.c_str());
                    continue;
                }
                tr.node = it->second;
                // The root holds the player through its user object, so holding the root here
                // would form a reference cycle.
                if (tr.node != root) tr.hold = tr.node;
            }
            tr.property = t.property;
            tr.keys = t.keys;
            bool ok = true;
            for (const auto& k : t.keys) {
                std::vector<float> nums;
                if (t.property != "visible" && t.property != "frame" && !parseNumbers(k.value, nums))
                    ok = false;
                tr.numbers.push_back(std::move(nums));
            }
            if (!ok) {
                log("layout reader: %s: timeline %s has a bad %s key", fileLabel_.c_str(), src.name.c_str(),
                    t.property.c_str());
                continue;
            }
            tl.tracks.push_back(std::move(tr));
        }
        for (const detail::CallKey& c : src.calls) {
            root_ = root;
            RefCounted* target = targetFor(c.target);
            CallCallback fn;
            // A target that can resolve calls itself is asked first; the reader's resolver is the
            // fallback.
            if (auto* r = dynamic_cast<CallbackResolver*>(target)) fn = r->resolveCall(target, c.name);
            if (!fn && resolver_) fn = resolver_->resolveCall(target, c.name);
            if (!fn)
                log("layout reader: %s: timeline call %s not resolved", fileLabel_.c_str(), c.name.c_str());
            tl.calls.push_back({c.t, std::move(fn), c.name});
        }
        player->impl_->timelines.push_back(std::move(tl));
    }
    root->setUserObject(player);
    // Gives up the reference from new, leaving the root's user object as the owner.
    player->release();
    // Must come after all timelines are added, because run keeps a pointer into that vector.
    if (!doc.autoplay.empty()) player->run(doc.autoplay);
}

// Gives null for a null root or when the user object is of another type.
TimelinePlayer* timelines(Node* root) {
    return root ? dynamic_cast<TimelinePlayer*>(root->userObject()) : nullptr;
}

}  // namespace engine::layout
