// Outlined text: four offset copies behind a label (Base::addStroke), or a node that owns a
// label and an outline picture rendered from offset copies of it (StrokeLabel).
#pragma once

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace Base {

// Outlines the label with four copies of its text, one point left, right, up and down, as its
// children at z -1 tagged id + 10000000 ... + 3 (id: the label's object id). Null is ignored.
void addStroke(engine::TextLabel* label, const engine::Color3B& colour);
// Removes an outline made by addStroke. Null is ignored.
void removeStroke(engine::TextLabel* label);

// The tag of outline copy n of a label.
int strokeTag(const engine::TextLabel* label, int n);

}  // namespace Base

class StrokeLabel : public engine::Node {
public:
    static constexpr int kLabelTag = 100;

    static StrokeLabel* create(const char* text, const char* font, float size, engine::Size dimensions,
                               engine::TextHAlignment alignment);
    static StrokeLabel* create(const char* text, const char* font, float size);
    static StrokeLabel* create(const char* font, int size);
    ~StrokeLabel() override;
    bool init() override;
    bool initWithString(const char* text, const char* font, float size, engine::Size dimensions,
                        engine::TextHAlignment alignment);

    void setString(const char* text);
    void setFontSize(int size);
    void setFontName(const char* font);
    void setHorizontalAlignment(engine::TextHAlignment alignment);
    void setDimensions(const engine::Size& dimensions);
    void setColor(const engine::Color3B& colour);
    const char* getString() const;
    engine::Size getDimensions() const;
    engine::Color3B getColor() const { return colour_; }

    // Builds this node's outline from its label.
    void addStroke(engine::TextLabel* label);
    // Outlines any label with a picture of nine offset copies, attached to it (tag 100, z -1).
    static void addStrokeLabel(engine::TextLabel* label);

    engine::TextLabel* getLabel() const { return label_; }
    engine::Sprite* getOutlineSprite() const { return outline_; }

protected:
    StrokeLabel() = default;

private:
    void rebuild();

    engine::Sprite* outline_ = nullptr;   // a child; replaced on every rebuild
    engine::TextLabel* label_ = nullptr;  // retained
    engine::Color3B colour_ = engine::Color3B::WHITE;
};
