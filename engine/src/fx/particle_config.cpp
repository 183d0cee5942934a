// Reading particle files: a property list whose top dictionary maps our keys to values.
#include "engine/fx/particle_config.h"

#include <rapidxml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/xml_text.h"

namespace engine::fx {

// Turns a particle file into a ParticleConfig. loadParticleConfig reads the text,
// parseParticleConfig collects the pairs of key and value from the XML, and apply checks them and
// stores them in the config. A failure on the way gives an empty result and a reason, which
// loadParticleConfig logs with the file name. Keys missing from the file leave the config's
// defaults. Without a positive rate, effectiveEmissionRate spreads the capacity over one life: 100
// particles living 2 seconds give 50 per second.
float ParticleConfig::effectiveEmissionRate() const {
    if (emissionRate > 0) return emissionRate;
    return life > 0 ? static_cast<float>(capacity) / life : 0.0f;
}

namespace {

// One value as found in the file: the name of its XML element and the text inside. true and false
// are told apart by kind, not by text.
struct Value {
    std::string kind;  // real, integer, string, true, false
    std::string text;
};

// Leaves out untouched unless the whole text is a number. The value must also be finite as a
// float, so 1e39 is refused although a double can hold it.
bool toNumber(const Value& v, float& out) {
    if (v.kind != "real" && v.kind != "integer") return false;
    char* end = nullptr;
    double d = std::strtod(v.text.c_str(), &end);
    // "nan" and "inf" parse too, but no emitter setting means either.
    if (end == v.text.c_str() || !std::isfinite(static_cast<float>(d))) return false;
    while (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r') ++end;
    // Trailing blanks are fine, but "12px" stops at the p and is refused.
    if (*end) return false;
    out = static_cast<float>(d);
    return true;
}

// The simulation reserves its particles up front, so this also bounds the memory a file can ask
// for.
constexpr int kMaxCapacity = 100000;

// Returns false so that callers can report and leave in one statement; error may be null.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Writes into c as it goes, so after a failure c is partly filled and must be dropped, as
// parseParticleConfig does. The map is sorted, so with several bad keys the reported one is the
// first by name, not by place in the file.
bool apply(ParticleConfig& c, const std::map<std::string, Value>& values, std::string* error) {
    // The pointers lead into c, so a number is stored by looking up its key. A new numeric setting
    // needs just an entry here.
    std::map<std::string, float*> numbers = {
        {"duration", &c.duration},
        {"emissionRate", &c.emissionRate},
        {"life", &c.life},
        {"lifeVar", &c.lifeVar},
        {"angle", &c.angle},
        {"angleVar", &c.angleVar},
        {"source.x", &c.sourcePosition.x},
        {"source.y", &c.sourcePosition.y},
        {"sourceVar.x", &c.sourceVar.x},
        {"sourceVar.y", &c.sourceVar.y},
        {"startSize", &c.startSize},
        {"startSizeVar", &c.startSizeVar},
        {"endSize", &c.endSize},
        {"endSizeVar", &c.endSizeVar},
        {"startSpin", &c.startSpin},
        {"startSpinVar", &c.startSpinVar},
        {"endSpin", &c.endSpin},
        {"endSpinVar", &c.endSpinVar},
        {"gravity.x", &c.gravity.x},
        {"gravity.y", &c.gravity.y},
        {"speed", &c.speed},
        {"speedVar", &c.speedVar},
        {"radialAccel", &c.radialAccel},
        {"radialAccelVar", &c.radialAccelVar},
        {"tangentialAccel", &c.tangentialAccel},
        {"tangentialAccelVar", &c.tangentialAccelVar},
        {"startRadius", &c.startRadius},
        {"startRadiusVar", &c.startRadiusVar},
        {"endRadius", &c.endRadius},
        {"endRadiusVar", &c.endRadiusVar},
        {"rotatePerSecond", &c.rotatePerSecond},
        {"rotatePerSecondVar", &c.rotatePerSecondVar},
    };
    struct ColorKey {
        const char* prefix;
        ParticleColor* color;
    };
    // Adds a further 16 entries, four channels for each of the four colours, such as
    // startColorVar.a.
    for (ColorKey k : {ColorKey{"startColor", &c.startColor}, ColorKey{"startColorVar", &c.startColorVar},
                       ColorKey{"endColor", &c.endColor}, ColorKey{"endColorVar", &c.endColorVar}}) {
        std::string p = k.prefix;
        numbers[p + ".r"] = &k.color->r;
        numbers[p + ".g"] = &k.color->g;
        numbers[p + ".b"] = &k.color->b;
        numbers[p + ".a"] = &k.color->a;
    }
    for (const auto& [key, value] : values) {
        if (auto it = numbers.find(key); it != numbers.end()) {
            if (!toNumber(value, *it->second)) return fail(error, "key " + key + " needs a number");
        } else if (key == "capacity") {
            float n = 0;
            if (value.kind != "integer" || !toNumber(value, n))
                return fail(error, "key capacity needs an integer");
            // Checked before the conversion: a float beyond the int range does not convert.
            if (n > kMaxCapacity) return fail(error, "capacity above 100000");
            // Nothing is lost by passing through a float, which holds whole numbers exactly up to
            // 16777216, far above the limit.
            c.capacity = static_cast<int>(n);
        } else if (key == "texture") {
            if (value.kind != "string") return fail(error, "key texture needs a string");
            c.texture = value.text;
        } else if (key == "mode") {
            // An unknown word is an error here and in the two settings below, whereas an unknown
            // key is skipped.
            if (value.text == "gravity")
                c.mode = EmitterMode::Gravity;
            else if (value.text == "radius")
                c.mode = EmitterMode::Radius;
            else
                return fail(error, "mode must be gravity or radius");
        } else if (key == "positionType") {
            if (value.text == "free")
                c.positionType = ParticlePositionType::Free;
            else if (value.text == "relative")
                c.positionType = ParticlePositionType::Relative;
            else if (value.text == "grouped")
                c.positionType = ParticlePositionType::Grouped;
            else
                return fail(error, "positionType must be free, relative or grouped");
        } else if (key == "blend") {
            if (value.text == "normal")
                c.blend = Blend::normal();
            else if (value.text == "additive")
                c.blend = Blend::additive();
            else if (value.text == "premultiplied")
                c.blend = Blend::alphaPremultiplied();
            else
                return fail(error, "blend must be normal, additive or premultiplied");
        }
        // Other keys are ignored, so files may carry notes for their authors.
    }
    // Tested after the loop so that it also covers a file without the key.
    if (c.capacity <= 0) return fail(error, "capacity missing or not positive");
    // Zero passes: effectiveEmissionRate then gives 0 unless the file sets a rate.
    if (c.life < 0 || c.lifeVar < 0) return fail(error, "life must not be negative");
    return true;
}

}  // namespace

std::optional<ParticleConfig> parseParticleConfig(const std::string& xml, std::string* error) {
    // rapidxml parses in place: it writes into this buffer and its nodes point into it. The buffer
    // must therefore be writable, end in a zero and outlive doc.
    std::vector<char> text(xml.begin(), xml.end());
    text.push_back('\0');
    std::map<std::string, Value> values;
    try {
        rapidxml::xml_document<> doc;
        // Must run before parse, which recurses into nested elements and could exhaust the stack.
        // Throwing parse_error sends this down the same path as other XML errors.
        if (!engine::xmlDepthWithin({text.data(), text.size()}))
            throw rapidxml::parse_error("elements nested too deep", text.data());
        doc.parse<0>(text.data());
        rapidxml::xml_node<>* root = doc.first_node("plist");
        // The plist element may be left out, with dict as the root.
        rapidxml::xml_node<>* dict = root ? root->first_node("dict") : doc.first_node("dict");
        if (!dict) {
            fail(error, "no <dict> element");
            return std::nullopt;
        }
        // Keys and values are siblings that take turns. A key element "life" followed by a real
        // element "2" is stored as life with kind real and text 2.
        for (rapidxml::xml_node<>* n = dict->first_node(); n; n = n->next_sibling()) {
            if (std::strcmp(n->name(), "key") != 0) continue;
            rapidxml::xml_node<>* v = n->next_sibling();
            if (!v) {
                fail(error, std::string("key ") + n->value() + " has no value");
                return std::nullopt;
            }
            // Copied into strings, so the map no longer depends on the buffer. A repeated key
            // replaces the earlier value.
            values[n->value()] = Value{v->name(), v->value()};
            // Steps over the value, so the loop goes on with the element after it.
            n = v;
        }
    } catch (const rapidxml::parse_error& e) {
        fail(error, std::string("XML error: ") + e.what());
        return std::nullopt;
    }
    ParticleConfig config;
    if (!apply(config, values, error)) return std::nullopt;
    return config;
}

std::optional<ParticleConfig> loadParticleConfig(const std::string& file) {
    auto text = engine::files().getText(file);
    if (!text) {
        engine::log("particle file %s: cannot be read\n", file.c_str());
        return std::nullopt;
    }
    std::string error;
    auto config = parseParticleConfig(*text, &error);
    if (!config) engine::log("particle file %s: %s\n", file.c_str(), error.c_str());
    return config;
}

}  // namespace engine::fx
