// Text pictures drawn with FreeType. Font names ("main.ttf", "Helvetica") map to font families
// through the font map `conf/fonts.xml` (read through the file utilities); the families are
// found with fontconfig, in order, and a code point comes from the first face that has it:
//
//   <fonts default="main.ttf">
//     <font name="main.ttf">
//       <family name="DejaVu Sans" package="fonts-dejavu-core"/>
//       <family name="WenQuanYi Micro Hei" package="fonts-wqy-microhei"/>
//     </font>
//   </fonts>
//
// A name the map lacks uses the default entry. A family that fontconfig does not have is logged
// once with the package that carries it; a font without any face leaves its labels undrawn.
//
// Sizes are never taken from the faces: a label keeps its deterministic metrics, and each of its
// laid-out lines is drawn into the line's box, narrowed where the face is wider.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/fx/image.h"

namespace engine {
class TextLabel;
}

namespace engine::fx {

// The picture of a label: premultiplied RGBA8888 of its content size (one pixel a point) with
// the text in its fill colour, and the texture key it is uploaded under. The key stays the same
// while the picture does.
struct TextPicture {
    uint64_t key = 0;
    std::shared_ptr<const Image> image;
};

// The label's picture, made when the label's text, font, size, box, alignment or fill colour
// changed since the last one (kept on the label). An empty picture (key 0) when the text is
// empty or the font has no face. Valid until the label's picture is made again.
const TextPicture& textPicture(TextLabel& label);

// How many pictures were made since the start (for tests and the benchmark).
uint64_t textPicturesMade();

// The font map file read on first use (default "conf/fonts.xml"); setting it drops the faces
// found so far. Reset with the engine's services.
void setFontMapFile(const std::string& file);

// True when the font name resolves to at least one face.
bool hasFontFace(const std::string& fontName);

}  // namespace engine::fx
