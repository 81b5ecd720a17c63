/*
 * Turns the line-based effect text into an effect description and checks the GLSL that results.
 * One Parser goes through all files and collects parameters, GLSL blocks and techniques, while a
 * pass at first holds only its lists of block names. Parse joins the blocks and adds the uniform
 * declarations after the last file, so a pass may use a block or parameter that is declared later
 * or in another file. Problems go to the caller's list and parsing continues. CheckSyntax is a
 * separate pass over a finished description and works on the text alone.
 */
#include "render/engine/EffectSource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <sstream>

namespace fxsource {

namespace {

using gfx::ParamType;

// Splits at white space and stops at the first word that starts with '#'. A '#' inside a word
// stays, so "a#b" is one word. CheckShader uses this too, where it makes preprocessor lines come
// out empty.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) {
    if (w[0] == '#') break;
    out.push_back(w);
  }
  return out;
}

bool ParseFloat(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  // The whole word must be used up: "1.0f" is refused instead of being read as 1. from_chars also
  // ignores the locale, so the decimal sign is always a point.
  return ec == std::errc() && p == end;
}

bool ParseUnsigned(const std::string& s, uint32_t& out) {
  const char* end = s.data() + s.size();
  int base = 10;
  const char* begin = s.data();
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    // from_chars does not accept the 0x prefix, so it is skipped by hand: "0xFF" gives 255. A bare
    // "0x" is too short for this branch and fails as a decimal number.
    begin += 2;
  }
  auto [p, ec] = std::from_chars(begin, end, out, base);
  return ec == std::errc() && p == end && begin != end;
}

// Both texture words give the same type; which parameters are cubes is remembered in
// Parser::cubeParams.
const std::map<std::string, ParamType>& TypeNames() {
  static const std::map<std::string, ParamType> names{
      {"bool", ParamType::Bool},       {"int", ParamType::Int},         {"float", ParamType::Float},
      {"vector", ParamType::Vector},   {"matrix", ParamType::Matrix},   {"texture", ParamType::Texture},
      {"texturecube", ParamType::Texture},
  };
  return names;
}

// Render states with the enum names their values may be given by.
struct StateInfo {
  gfx::RenderState state;
  std::vector<const char*> values;  // index = value; empty: numbers and booleans only
};

// The position in the list is the number that gets stored, so "LessEqual" becomes 3. Reordering
// this list or kBlend changes the compiled states.
const std::vector<const char*> kCompare{"Never", "Less", "Equal", "LessEqual", "Greater", "NotEqual", "GreaterEqual",
                                        "Always"};
const std::vector<const char*> kBlend{"Zero",      "One",          "SrcColour",  "InvSrcColour",
                                      "SrcAlpha",  "InvSrcAlpha",  "DestAlpha",  "InvDestAlpha",
                                      "DestColour", "InvDestColour"};

const std::map<std::string, StateInfo>& StateNames() {
  using RS = gfx::RenderState;
  // Built on the first call, copying kCompare and kBlend. Parsing must therefore not run before
  // this file's globals are initialised, or the copied lists would be empty.
  static const std::map<std::string, StateInfo> names{
      {"DepthEnable", {RS::DepthEnable, {}}},
      {"DepthWrite", {RS::DepthWrite, {}}},
      {"DepthFunc", {RS::DepthFunc, kCompare}},
      {"BlendEnable", {RS::BlendEnable, {}}},
      {"SrcBlend", {RS::SrcBlend, kBlend}},
      {"DestBlend", {RS::DestBlend, kBlend}},
      {"BlendOp", {RS::BlendOp, {"Add", "Subtract", "RevSubtract", "Min", "Max"}}},
      {"AlphaTestEnable", {RS::AlphaTestEnable, {}}},
      {"AlphaRef", {RS::AlphaRef, {}}},
      {"AlphaFunc", {RS::AlphaFunc, kCompare}},
      {"CullMode", {RS::CullMode, {"None", "Clockwise", "CounterClockwise"}}},
      {"FillMode", {RS::FillMode, {"Point", "Wireframe", "Solid"}}},
      {"ColourWriteMask", {RS::ColourWriteMask, {}}},
  };
  return names;
}

// Tries booleans, then enum names, then a number. Where a state has names, the number must be one
// of their positions: BlendOp takes 0 to 4 and refuses 5. `out` may have changed even when the
// result is false.
bool ParseStateValue(const StateInfo& info, const std::string& text, uint32_t& out) {
  if (text == "true" || text == "on") return out = 1, true;
  if (text == "false" || text == "off") return out = 0, true;
  for (size_t i = 0; i < info.values.size(); ++i)
    if (text == info.values[i]) return out = uint32_t(i), true;
  if (!ParseUnsigned(text, out)) return false;
  return info.values.empty() || out < info.values.size();
}

// Appends the settings for one KEY=VALUE word; on false nothing was appended and the caller
// reports the word.
bool ParseSampler(const std::string& key, const std::string& value, std::vector<gfx::SamplerSetting>& out) {
  using SS = gfx::SamplerState;
  static const std::map<std::string, uint32_t> filters{{"none", 0}, {"point", 1}, {"linear", 2}};
  static const std::map<std::string, uint32_t> addresses{{"wrap", 0}, {"mirror", 1}, {"clamp", 2}};
  if (key == "filter" || key == "mip" || key == "mag" || key == "min") {
    auto it = filters.find(value);
    if (it == filters.end()) return false;
    // "filter" sets magnification and minification together but leaves the mip filter alone, which
    // needs its own "mip" word.
    if (key == "filter" || key == "mag") out.push_back({SS::MagFilter, it->second});
    if (key == "filter" || key == "min") out.push_back({SS::MinFilter, it->second});
    if (key == "mip") out.push_back({SS::MipFilter, it->second});
    return true;
  }
  if (key == "address" || key == "addressu" || key == "addressv") {
    auto it = addresses.find(value);
    if (it == addresses.end()) return false;
    // Asking for "not the other one" lets plain "address" pass both lines and set U and V, while
    // "addressu" sets only U.
    if (key != "addressv") out.push_back({SS::AddressU, it->second});
    if (key != "addressu") out.push_back({SS::AddressV, it->second});
    return true;
  }
  return false;
}

// Identifiers of GLSL text outside comments.
std::set<std::string, std::less<>> Identifiers(const std::string& text) {
  // Numbers are swallowed together with their suffix, so 2.0f does not yield an identifier f.
  // Names after a dot do count, as the scan knows nothing of GLSL members.
  std::set<std::string, std::less<>> out;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      // A comment that is never closed ends the scan, with the names found so far.
      if (i == std::string::npos) break;
      i += 2;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t j = i;
      while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
      // Whole words are stored, so a parameter gFog is not found in a text that only uses
      // gFogColour.
      out.insert(text.substr(i, j - i));
      i = j;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// GLSL text without comments, for the declaration scans.
std::string StripComments(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "//") == 0) {
      // Stops on the line break and leaves it in the output, because CheckShader later reads the
      // result line by line.
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
      // The space keeps the words on both sides of a block comment apart.
      out += ' ';
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The state shared by all files of one effect. desc, blocks and cubeParams grow from file to file;
// file and line only tell Fail what position to report. The problem list belongs to the caller and
// must outlive the parser.
struct Parser {
  explicit Parser(std::vector<Problem>& list) : problems(list) {}
  std::vector<Problem>& problems;
  gfx::EffectDesc desc;
  std::map<std::string, std::string> blocks;
  std::set<std::string> cubeParams;
  std::string file;
  int line = 0;

  // Records the problem and returns; the line handlers leave with "return Fail(...)", which drops
  // the rest of that line but not of the file.
  void Fail(const std::string& text) { problems.push_back({file, line, text}); }

  // Builds the parameter in a local and adds it only at the end, so a faulty line adds no
  // parameter. The order is fixed: name, type, initial numbers, then settings and annotations.
  void ParamLine(const std::vector<std::string>& w) {
    if (w.size() < 3) return Fail("a parameter needs a name and a type");
    gfx::EffectParamDesc p;
    p.name = w[1];
    std::string type = w[2];
    if (size_t open = type.find('['); open != std::string::npos) {
      uint32_t count = 0;
      // For "vector[8]" the bracket is at 6 and the length is 9, so one character from position 7
      // is parsed as the count. The type is then cut to "vector" for the lookup.
      if (type.back() != ']' || !ParseUnsigned(type.substr(open + 1, type.size() - open - 2), count) || count < 1)
        return Fail("bad element count in \"" + type + "\"");
      p.count = int(count);
      type.resize(open);
    }
    auto t = TypeNames().find(type);
    if (t == TypeNames().end()) return Fail("unknown type \"" + type + "\"");
    p.type = t->second;
    if (type == "texturecube") cubeParams.insert(p.name);
    size_t i = 3;
    if (i < w.size() && w[i] == "=") {
      // The numbers end at "annotate" or at the first word containing '='. The '=' that opens them
      // must stand as a word of its own.
      for (++i; i < w.size() && w[i].find('=') == std::string::npos && w[i] != "annotate"; ++i) {
        float f;
        if (!ParseFloat(w[i], f)) return Fail("bad number \"" + w[i] + "\"");
        p.initial.push_back(f);
      }
      // Every element must be given, so vector[2] needs 8 numbers.
      if (p.initial.size() != size_t(gfx::ParamTypeFloats(p.type)) * p.count)
        return Fail("parameter \"" + p.name + "\" needs " +
                    std::to_string(gfx::ParamTypeFloats(p.type) * p.count) + " initial numbers");
    }
    for (; i < w.size(); ++i) {
      // Each "annotate" covers just the one word after it. Other KEY=VALUE words are sampler
      // settings and are accepted for textures only.
      const bool annotation = w[i] == "annotate";
      if (annotation && ++i == w.size()) return Fail("annotate needs NAME=VALUE");
      const size_t eq = w[i].find('=');
      if (eq == std::string::npos || eq == 0) return Fail("expected KEY=VALUE, found \"" + w[i] + "\"");
      const std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
      if (annotation) {
        p.annotations.emplace_back(key, value);
      } else if (p.type != ParamType::Texture || !ParseSampler(key, value, p.sampler)) {
        return Fail("bad setting \"" + w[i] + "\" of parameter \"" + p.name + "\"");
      }
    }
    for (const auto& q : desc.params)
      if (q.name == p.name) return Fail("parameter \"" + p.name + "\" declared twice");
    desc.params.push_back(std::move(p));
  }

  // Concatenates the blocks named in a list such as "Common+VS_Screen", in that order, as GLSL
  // needs declarations before their use.
  std::string Join(const std::string& list) {
    std::string out;
    size_t start = 0;
    // The equal case matters for a trailing '+': "A+" has size 2, and the round at start 2 looks
    // up an empty name instead of silently ignoring it.
    while (start <= list.size()) {
      size_t plus = list.find('+', start);
      if (plus == std::string::npos) plus = list.size();
      const std::string name = list.substr(start, plus - start);
      auto it = blocks.find(name);
      if (it == blocks.end())
        Fail("no glsl block \"" + name + "\"");
      else
        out += it->second;
      start = plus + 1;
    }
    return out;
  }

  // The pass goes to the technique added last, so the order of lines decides where it belongs.
  void PassLine(const std::vector<std::string>& w) {
    if (desc.techniques.empty()) return Fail("a pass outside a technique");
    if (w.size() < 2) return Fail("a pass needs a name");
    gfx::EffectPassDesc pass;
    pass.name = w[1];
    std::string vs, fs;
    for (size_t i = 2; i < w.size(); ++i) {
      const size_t eq = w[i].find('=');
      if (eq == std::string::npos) return Fail("expected KEY=VALUE, found \"" + w[i] + "\"");
      const std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
      if (key == "vertex") {
        vs = value;
      } else if (key == "fragment") {
        fs = value;
      } else {
        auto s = StateNames().find(key);
        uint32_t v = 0;
        if (s == StateNames().end()) return Fail("unknown render state \"" + key + "\"");
        if (!ParseStateValue(s->second, value, v)) return Fail("bad value \"" + value + "\" of " + key);
        // States are kept in written order, and a repeated key is stored again rather than
        // replaced.
        pass.states.push_back({s->second.state, v});
      }
    }
    if (vs.empty() || fs.empty()) return Fail("pass \"" + pass.name + "\" needs vertex= and fragment=");
    pass.vertexShader = vs;  // block lists, joined once every block is known
    pass.fragmentShader = fs;
    desc.techniques.back().passes.push_back(std::move(pass));
  }

  // Puts a uniform line in front for each parameter named in the text, in order of declaration. A
  // used gFreeLightPos of type vector[8] gives "uniform vec4 gFreeLightPos[8];"; a count of 1 gets
  // no brackets.
  std::string Declare(const std::string& body) {
    const auto used = Identifiers(body);
    std::string head;
    for (const auto& p : desc.params) {
      if (!used.count(p.name)) continue;
      // Cube parameters are picked out here because UniformType sees only the type and would
      // answer sampler2D.
      head += "uniform " + (cubeParams.count(p.name) ? std::string("samplerCube") : UniformType(p)) + " " + p.name;
      if (p.count > 1) head += "[" + std::to_string(p.count) + "]";
      head += ";\n";
    }
    return head + body;
  }

  void File(const SourceFile& f) {
    file = f.name;
    line = 0;
    std::istringstream in(f.text);
    std::string text;
    std::string blockName;
    std::string block;
    bool inBlock = false;
    while (std::getline(in, text)) {
      ++line;
      // Files with CRLF line ends would otherwise carry the '\r' into the GLSL text.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (inBlock) {
        // Compared as words, so an indented "end" or one followed by a # comment also closes the
        // block. Other lines are kept raw, which preserves GLSL preprocessor lines.
        if (Words(text) == std::vector<std::string>{"end"}) {
          inBlock = false;
          // emplace leaves the first text in place when the name is already taken.
          if (!blocks.emplace(blockName, block).second) Fail("glsl block \"" + blockName + "\" written twice");
        } else {
          block += text + "\n";
        }
        continue;
      }
      const auto w = Words(text);
      if (w.empty()) continue;
      if (w[0] == "param") {
        ParamLine(w);
      } else if (w[0] == "glsl") {
        if (w.size() != 2) {
          Fail("glsl needs one block name");
          continue;
        }
        blockName = w[1];
        block.clear();
        inBlock = true;
      } else if (w[0] == "technique") {
        if (w.size() != 2) {
          Fail("technique needs one name");
          continue;
        }
        for (const auto& t : desc.techniques)
          if (t.name == w[1]) Fail("technique \"" + w[1] + "\" written twice");
        // Added even when the name was reported as a duplicate, so the passes that follow do not
        // land in the technique before it.
        desc.techniques.push_back({w[1], {}});
      } else if (w[0] == "pass") {
        PassLine(w);
      } else {
        Fail("unknown line \"" + w[0] + "\"");
      }
    }
    // A block cannot run on into the next file, and its unfinished text is not stored.
    if (inBlock) Fail("glsl block \"" + blockName + "\" has no end");
  }
};

int Count(const std::string& s, char c) { return int(std::count(s.begin(), s.end(), c)); }

// Looks at single lines of the form "uniform TYPE NAME", "in TYPE NAME" and "out TYPE NAME"; a
// declaration split over lines or starting with another word is passed over. Brackets are only
// counted, so ")(" counts as balanced.
void CheckShader(const gfx::EffectDesc& desc, const std::string& where, const std::string& source, bool vertex,
                 std::vector<std::string>& out) {
  static const std::set<std::string> kInputs{"aPosition",  "aNormal",    "aColour0",   "aColour1",   "aTexCoord0",
                                             "aTexCoord1", "aTexCoord2", "aTexCoord3", "aTexCoord4", "aTexCoord5",
                                             "aTexCoord6", "aTexCoord7", "aTangent",   "aBinormal"};
  const std::string code = StripComments(source);
  if (code.find("void main") == std::string::npos) out.push_back(where + ": no main function");
  if (Count(code, '(') != Count(code, ')') || Count(code, '{') != Count(code, '}') ||
      Count(code, '[') != Count(code, ']'))
    out.push_back(where + ": unbalanced brackets");
  std::istringstream in(code);
  std::string line;
  while (std::getline(in, line)) {
    const auto w = Words(line);
    if (w.size() < 3) continue;
    std::string name = w[2];
    // Cuts an array size or semicolon: "gFreeLightPos[8];" becomes "gFreeLightPos".
    name = name.substr(0, name.find_first_of("[;"));
    if (w[0] == "uniform") {
      auto p = std::find_if(desc.params.begin(), desc.params.end(),
                            [&](const gfx::EffectParamDesc& q) { return q.name == name; });
      // The names sStage0 to sStage7 need no parameter, only a sampler type.
      const bool stage = name.size() == 7 && name.compare(0, 6, "sStage") == 0 && name[6] >= '0' && name[6] <= '7';
      const bool sampler = w[1] == "sampler2D" || w[1] == "samplerCube";
      // Any other uniform must be a known parameter. A texture may be declared as either sampler
      // type, since the description does not say which one it is; other types must match
      // UniformType exactly.
      if (stage ? !sampler
                : p == desc.params.end() ||
                      (p->type == ParamType::Texture ? !sampler : w[1] != UniformType(*p)))
        out.push_back(where + ": uniform \"" + name + "\" is neither a parameter of that type nor a stage sampler");
    } else if (w[0] == "in" && vertex && !kInputs.count(name)) {
      // Only vertex shaders are held to the list, because the inputs of a fragment shader come
      // from the vertex shader under free names.
      out.push_back(where + ": vertex input \"" + name + "\" is no vertex element");
    } else if (w[0] == "out" && !vertex && name == "oColour") {
      out.push_back(where + ": declares the device's output oColour");
    }
  }
}

}  // namespace

std::string UniformType(const gfx::EffectParamDesc& p) {
  switch (p.type) {
    case ParamType::Bool: return "bool";
    case ParamType::Int: return "int";
    case ParamType::Float: return "float";
    case ParamType::Vector: return "vec4";
    case ParamType::Matrix: return "mat4";
    case ParamType::Texture: return "sampler2D";
  }
  // Reached only when the type holds a value outside the cases above.
  return "float";
}

gfx::EffectDesc Parse(const std::vector<SourceFile>& files, std::vector<Problem>& problems) {
  Parser parser(problems);
  for (const SourceFile& f : files) parser.File(f);
  parser.file = "(effect)";
  parser.line = 0;
  for (auto& t : parser.desc.techniques) {
    if (t.passes.empty()) parser.Fail("technique \"" + t.name + "\" has no pass");
    for (auto& pass : t.passes) {
      // Declaring after the join means that a uniform used by several blocks of one shader is
      // declared once.
      pass.vertexShader = parser.Declare(parser.Join(pass.vertexShader));
      pass.fragmentShader = parser.Declare(parser.Join(pass.fragmentShader));
    }
  }
  for (const auto& p : parser.desc.params)
    for (const auto& [key, value] : p.annotations) {
      const std::string& target = value;  // a lambda of clang 14 cannot capture the binding itself
      // Checked after all files are read, so the target may be declared after the parameter that
      // names it. Other annotation keys are not examined.
      if (key == "ConvertPixelsToTexels" &&
          std::none_of(parser.desc.params.begin(), parser.desc.params.end(),
                       [&](const gfx::EffectParamDesc& q) { return q.name == target; }))
        parser.Fail("parameter \"" + p.name + "\" converts the unknown parameter \"" + target + "\"");
    }
  return std::move(parser.desc);
}

// Each joined shader is checked on its own, so a fault in a block shared by three passes is listed
// three times.
std::vector<std::string> CheckSyntax(const gfx::EffectDesc& desc) {
  std::vector<std::string> out;
  for (const auto& t : desc.techniques)
    for (const auto& pass : t.passes) {
      CheckShader(desc, t.name + "." + pass.name + " vertex", pass.vertexShader, true, out);
      CheckShader(desc, t.name + "." + pass.name + " fragment", pass.fragmentShader, false, out);
    }
  return out;
}

}  // namespace fxsource
