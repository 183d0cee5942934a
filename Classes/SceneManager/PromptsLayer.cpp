/*
 * Creates prompts, places them by kind and lets each one's action sequence remove it. Both add
 * methods go through makePrompt(), which enforces the limit, and placeByKind(), which moves or
 * removes older prompts before the new one becomes a child. The last action calls destorySelf(),
 * and that removal frees the place for a later prompt.
 */
#include "SceneManager/PromptsLayer.h"

#include <vector>

#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGold{255, 228, 85};

engine::Size frameSize() { return engine::Director::instance().surface().frameSize(); }

// Red and gold share one stack, while the replacing kinds are matched by exact kind.
bool stacks(PromptType t) { return t == PromptType::RedStack || t == PromptType::GoldStack; }
bool replaces(PromptType t) { return t == PromptType::RedReplace || t == PromptType::GoldReplace; }

}  // namespace

Prompt* Prompt::create(const char* text, PromptType type) {
    auto* p = new Prompt();
    if (!p->initWithString(text ? text : "", kFont, kFontSize, engine::Size(), engine::TextHAlignment::Left,
                           engine::TextVAlignment::Top)) {
        delete p;
        return nullptr;
    }
    p->setPType(type);
    return engine::manage(p);
}

bool PromptsLayer::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, 255))) return false;
    // Hides the layer's own black fill; prompts have their own opacity.
    setOpacity(0);
    return true;
}

Prompt* PromptsLayer::makePrompt(const char* text, PromptType type) {
    const char* t = text ? text : "";
    // Prompts still fading out count as well. A message over the limit is dropped, not queued, and
    // that includes a replacing kind, because the count is taken before placeByKind() removes its
    // predecessor.
    if (childCount() >= static_cast<size_t>(kMaxPrompts)) {
        engine::log("prompt dropped (%d shown): %s\n", kMaxPrompts, t);
        return nullptr;
    }
    engine::log("prompt: %s\n", t);
    return Prompt::create(t, type);
}

bool PromptsLayer::placeByKind(Prompt* prompt, PromptType type) {
    if (stacks(type)) {
        for (engine::Node* child : children()) {
            auto* older = dynamic_cast<Prompt*>(child);
            if (!older || !stacks(older->getPType())) continue;
            // Each older prompt moves up by its own height plus 5, so one 36 high rises by 41. The
            // new prompt is not a child yet and is not moved.
            older->setPosition(older->position().x,
                               older->position().y + older->contentSize().height + kStackGap);
        }
    } else if (replaces(type)) {
        // The kind doubles as the tag (2 or 4), so a red message never replaces a gold one.
        const int tag = static_cast<int>(type);
        if (childByTag(tag)) removeChildByTag(tag, true);
        prompt->setTag(tag);
    } else {
        return false;
    }
    prompt->setColor(type == PromptType::RedStack || type == PromptType::RedReplace ? kRed : kGold);
    return true;
}

void PromptsLayer::addPrompt(const char* text, PromptType type) {
    Prompt* prompt = makePrompt(text, type);
    if (!prompt) return;
    // The outline must exist before the children are copied below, or its copies would get no
    // fade.
    Base::addStroke(prompt, engine::Color3B{0, 0, 0});
    const engine::Size frame = frameSize();
    if (placeByKind(prompt, type)) prompt->setPosition(frame.width / 2, frame.height * 0.6f);
    // Builds a new sequence on every call, since one action cannot run on several nodes; the whole
    // takes 2.3 s.
    auto still = [this] {
        return engine::Sequence::create(
            {engine::DelayTime::create(2), engine::FadeOut::create(0.3f),
             engine::CallFunc::createWithNode([this](engine::Node* n) { destorySelf(n); })});
    };
    // Without cascading opacity the outline copies fade on their own.
    const std::vector<engine::Node*> copies(prompt->children().begin(), prompt->children().end());
    for (engine::Node* copy : copies) copy->runAction(still());
    prompt->runAction(still());
    addChild(prompt, 0);
}

void PromptsLayer::addPromptAction(const char* text, PromptType type) {
    Prompt* prompt = makePrompt(text, type);
    if (!prompt) return;
    prompt->setScale(0.6f);
    Base::addStroke(prompt, engine::Color3B{0, 0, 0});
    // The result is not needed: an animated prompt gets the same starting place whatever its kind.
    placeByKind(prompt, type);
    const engine::Size frame = frameSize();
    const engine::Vec2 rise(0, frame.height * 0.25f);
    prompt->setPosition(frame.width / 2, frame.height * 0.4f);
    prompt->setOpacity(0);
    // Lets the outline copies follow the label's opacity, so one sequence is enough here.
    prompt->setCascadeOpacityEnabled(true);
    using namespace engine;
    // The steps last 0.3, 0.8 and 1 s, a Spawn lasting as long as its longest part. On a frame 640
    // high the prompt goes from 256 to 416, rests, then rises to 576 while fading; the scale goes
    // from 0.6 to 1.5 and settles at 1.35.
    prompt->runAction(Sequence::create({
        Spawn::create({FadeTo::create(0.3f, 255), EaseSineIn::create(MoveBy::create(0.3f, rise)),
                       EaseSineIn::create(ScaleTo::create(0.3f, 1.5f))}),
        Spawn::create({EaseSineIn::create(ScaleTo::create(0.1f, 1.35f)), DelayTime::create(0.8f)}),
        Spawn::create({EaseSineIn::create(MoveBy::create(1, rise)), FadeOut::create(1)}),
        CallFunc::createWithNode([this](Node* n) { destorySelf(n); }),
    }));
    addChild(prompt, 0);
}

void PromptsLayer::destorySelf(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void PromptsLayer::showSelf(engine::Node* node) {
    if (node) node->setVisible(true);
}

void PromptsLayer::stockVisible(engine::Node* node) {
    // Only hides the node; it stays a child and still counts towards the limit.
    if (node) node->setVisible(false);
}

}  // namespace Game
