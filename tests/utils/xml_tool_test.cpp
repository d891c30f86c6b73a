/*
 * Exercises the XML reading and writing helpers against small documents held in memory. Most
 * reader tests put one text into an attribute, let OneValue write and parse it, then compare what
 * the typed readers return with a table row. The defaults passed in are part of the check: they
 * differ from the parsed result wherever a mix-up could hide. Parse failures are checked through
 * the return value, the error text and a LogCapture, which is created before the call that should
 * log.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/device/Log.h"
#include "framework/utils/XMLTool.h"

using ZVK::XMLParser;
using ZVK::XMLTool;

namespace {

// Parses <root><n v="..."/></root> and returns the parser; n is its child.
struct OneValue {
  // node is a pugixml handle that owns nothing, so the parser is kept beside it in the same
  // object. A node copied out of OneValue must not be used after the object is gone.
  XMLParser parser;
  pugi::xml_node node;
  // Building the document with pugixml first gets the value escaped properly, so a test may pass
  // any text without breaking the markup. The text then goes through Parse like real input.
  explicit OneValue(const std::string& value) {
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("root").append_child("n");
    n.append_attribute("v").set_value(value.c_str());
    std::ostringstream text;
    doc.save(text);
    EXPECT_TRUE(parser.Parse(text.str()));
    node = XMLTool::SelectSingleNode(parser.Root(), "n");
  }
};

// The pieces serve separate cases: an attribute that is present but empty, two siblings of one
// name, an element with no children, and loose text between elements that a lookup by name has to
// step over.
const char* kSetup = R"(<?xml version="1.0" encoding="utf-8"?>
<game_setup>
  <publish name="城市农场" version="1.0.3" debug="TRUE" empty="" />
  <server ip="127.0.0.1" port="6700" />
  <server ip="10.0.0.2" port="6701" />
  <network />
  text between
</game_setup>)";

}  // namespace

// The mark takes three bytes, so the seven bytes of the first input leave the four of "<a/>". With
// nothing behind it the mark stays, and the result is three bytes long, not empty.
TEST(XMLTool, ToStringSkipsTheMarkOnlyWhenMoreFollows) {
  const std::vector<std::uint8_t> marked = {0xEF, 0xBB, 0xBF, '<', 'a', '/', '>'};
  EXPECT_EQ(XMLTool::ToString(marked), "<a/>");
  const std::vector<std::uint8_t> onlyMark = {0xEF, 0xBB, 0xBF};
  EXPECT_EQ(XMLTool::ToString(onlyMark), "\xEF\xBB\xBF");  // one character: the mark itself
  const std::vector<std::uint8_t> plain = {'<', 'a', '/', '>'};
  EXPECT_EQ(XMLTool::ToString(plain), "<a/>");
}

TEST(XMLTool, LooksUpElementsAndAttributes) {
  XMLParser parser;
  ASSERT_TRUE(parser.Parse(kSetup));
  const pugi::xml_node root = parser.Root();
  EXPECT_STREQ(root.name(), "game_setup");

  const pugi::xml_node publish = XMLTool::SelectSingleNode(root, "publish");
  ASSERT_TRUE(publish);
  EXPECT_FALSE(XMLTool::SelectSingleNode(root, "missing"));
  EXPECT_EQ(XMLTool::Attribute(publish, "name"), "城市农场");
  // Without a default an absent attribute gives nullopt. With one, the default stands in for
  // absence only: "empty" exists, so its empty text comes back and not "x".
  EXPECT_EQ(XMLTool::Attribute(publish, "nope"), std::nullopt);
  EXPECT_EQ(XMLTool::Attribute(publish, "empty", "x"), "");
  EXPECT_EQ(XMLTool::Attribute(publish, "nope", "x"), "x");
  EXPECT_TRUE(XMLTool::HasAttribute(publish, "name"));
  // HasAttribute wants a value that is not empty, while ContainsKey is content with the name being
  // there, as an attribute or as a direct child element.
  EXPECT_FALSE(XMLTool::HasAttribute(publish, "empty"));
  EXPECT_TRUE(XMLTool::ContainsKey(publish, "empty"));
  EXPECT_TRUE(XMLTool::ContainsKey(root, "server"));
  // "port" belongs to the server elements, one level further down, and the lookup does not
  // descend.
  EXPECT_FALSE(XMLTool::ContainsKey(root, "port"));

  const auto servers = XMLTool::GetNodeList(root, "server");
  ASSERT_TRUE(servers.has_value());
  ASSERT_EQ(servers->size(), 2u);
  EXPECT_EQ(XMLTool::GetIntAttribute((*servers)[1], "port", 0), 6701);
  // Two kinds of nothing are kept apart. An element with children but no match gives an empty
  // list; an element without children, or a null node, gives no list at all.
  const auto none = XMLTool::GetNodeList(root, "client");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(XMLTool::GetNodeList(XMLTool::SelectSingleNode(root, "network"), "x").has_value());
  EXPECT_FALSE(XMLTool::GetNodeList(pugi::xml_node(), "x").has_value());
}

TEST(XMLTool, MalformedDocumentIsReportedNotThrown) {
  // The last text holds two elements that are well formed on their own, yet a document may have
  // just one root, so it must fail like the others.
  for (const char* text : {"<a><b></a>", "", "no xml at all", "<a>", "<a x=1/>", "<a></b>", "<a/><b/>"}) {
    engine::LogCapture log;
    XMLParser parser;
    EXPECT_FALSE(parser.Parse(text)) << text;
    EXPECT_FALSE(parser.Error().empty()) << text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "XMLParser")) << text;
    // Readers on what did not parse give their defaults.
    EXPECT_FALSE(parser.Root());
    // The null root passes through SelectSingleNode as another null node, and the reader ends at
    // its default, so callers can chain these calls without testing between them.
    EXPECT_EQ(XMLTool::GetIntAttribute(XMLTool::SelectSingleNode(parser.Root(), "a"), "x", 9), 9);
  }
}

TEST(XMLTool, IntegerReaders) {
  struct Case {
    std::string value;
    // Text that is not a plain integer is read as a decimal and scaled by 100, with further digits
    // cut off: "2.5" gives 250, "1e2" gives 10000 and "-2.555" gives -255. "0.29" must give 29,
    // although 0.29 * 100 in double falls just below 29 and would truncate to 28.
    int asInt;
    // The long, short and byte readers do no scaling, so "2.5" leaves them at their default. Out
    // of range counts as unreadable too: 40000 is past a short's 32767 and 300 past a byte's 255,
    // and neither wraps round.
    long long asLong;
    int asShort;
    // The default is 7 here because a byte cannot hold -1. That also lets the "-1" row show that a
    // negative number is refused.
    int asByte;
  } cases[] = {
      // value          int         long           short   byte     (default -1 / 7 for byte)
      {"12", 12, 12, 12, 12},
      {"2.5", 250, -1, -1, 7},
      {"1.5", 150, -1, -1, 7},
      {"0.29", 29, -1, -1, 7},
      {"-2.555", -255, -1, -1, 7},
      {"1e2", 10000, -1, -1, 7},
      {"5.", 500, -1, -1, 7},
      {".25", 25, -1, -1, 7},
      {" 42 ", 42, 42, 42, 42},
      {"+8", 8, 8, 8, 8},
      {"abc", -1, -1, -1, 7},
      {"1,5", -1, -1, -1, 7},
      {"0x10", -1, -1, -1, 7},
      {"300", 300, 300, 300, 7},
      {"-1", -1, -1, -1, 7},
      {"40000", 40000, 40000, -1, 7},
      {"2147483647", 2147483647, 2147483647LL, -1, 7},
      {"2147483648", -1, 2147483648LL, -1, 7},    // past int, times 100 past int too
      {"21474836.47", 2147483647, -1, -1, 7},
      {"21474836.48", -1, -1, -1, 7},
      {"9223372036854775807", -1, 9223372036854775807LL, -1, 7},
      {"NaN", -1, -1, -1, 7},
      {"Infinity", -1, -1, -1, 7},
  };
  // The limit applies after scaling: "21474836.47" becomes 2147483647, the largest int, and is
  // accepted, while "21474836.48" would be one more and falls back to -1.
  for (const auto& c : cases) {
    OneValue x(c.value);
    EXPECT_EQ(XMLTool::GetIntAttribute(x.node, "v", -1), c.asInt) << c.value;
    EXPECT_EQ(XMLTool::GetLongAttribute(x.node, "v", -1), c.asLong) << c.value;
    EXPECT_EQ(XMLTool::GetShortAttribute(x.node, "v", -1), c.asShort) << c.value;
    EXPECT_EQ(XMLTool::GetByteAttribute(x.node, "v", 7), c.asByte) << c.value;
  }
}

TEST(XMLTool, FloatBoolAndStringReaders) {
  struct Case {
    std::string value;
    double asDouble;
    float asFloat;
    int asBool;  // -1: the default
  } cases[] = {
      {"2.5", 2.5, 2.5f, -1},      {"-0.125", -0.125, -0.125f, -1}, {"1e-3", 0.001, 0.001f, -1},
      {".5", 0.5, 0.5f, -1},       {"abc", 9, 9, -1},               {"TRUE", 9, 9, 1},
      {" false ", 9, 9, 0},        {"True", 9, 9, 1},               {"1", 1, 1, -1},
      {"0", 0, 0, -1},             {"yes", 9, 9, -1},               {"1e400", 9, 9, -1},
  };
  for (const auto& c : cases) {
    OneValue x(c.value);
    // The default 9 appears in no row as a number, so getting it means the text was refused.
    // "1e400" is well formed but too large for a double, and it is refused as well.
    EXPECT_DOUBLE_EQ(XMLTool::GetDoubleAttribute(x.node, "v", 9), c.asDouble) << c.value;
    EXPECT_FLOAT_EQ(XMLTool::GetFloatAttribute(x.node, "v", 9), c.asFloat) << c.value;
    // Asking with both defaults proves that the text was not understood, since a reader that made
    // "1" true or "0" false would fail one of the two.
    if (c.asBool < 0) {
      EXPECT_TRUE(XMLTool::GetBoolAttribute(x.node, "v", true)) << c.value;
      EXPECT_FALSE(XMLTool::GetBoolAttribute(x.node, "v", false)) << c.value;
    } else {
      // The default passed is the opposite of the expected answer. For "TRUE" it is false, so a
      // true result can only come from the text.
      EXPECT_EQ(XMLTool::GetBoolAttribute(x.node, "v", c.asBool == 0), c.asBool == 1) << c.value;
    }
    // The string reader hands the text back untouched: " false " keeps its spaces, which the bool
    // reader ignores.
    EXPECT_EQ(XMLTool::GetStringAttribute(x.node, "v", "d"), c.value);
  }
}

TEST(XMLTool, MissingOrEmptyGivesTheDefault) {
  OneValue empty("");
  const pugi::xml_node null;
  // The first node has "v" with empty text, the second is a null handle. Both must act like a
  // missing attribute, and so must an empty attribute name.
  for (pugi::xml_node node : {empty.node, null}) {
    for (const char* name : {"v", "absent", ""}) {
      EXPECT_EQ(XMLTool::GetIntAttribute(node, name, 5), 5);
      EXPECT_EQ(XMLTool::GetLongAttribute(node, name, 5), 5);
      EXPECT_EQ(XMLTool::GetShortAttribute(node, name, 5), 5);
      EXPECT_EQ(XMLTool::GetByteAttribute(node, name, 5), 5);
      EXPECT_EQ(XMLTool::GetFloatAttribute(node, name, 5.5f), 5.5f);
      EXPECT_EQ(XMLTool::GetDoubleAttribute(node, name, 5.5), 5.5);
      EXPECT_TRUE(XMLTool::GetBoolAttribute(node, name, true));
      EXPECT_EQ(XMLTool::GetStringAttribute(node, name, "d"), "d");
      const auto v3 = XMLTool::GetVector3Attribute(node, name, {7, 8, 9});
      // 7 + 8 + 9 = 24, so one comparison covers the three components of the default.
      EXPECT_EQ(v3.x + v3.y + v3.z, 24.0f);
      EXPECT_EQ(XMLTool::GetVInt2Attribute(node, name, {1, 2}), (ZVK::VInt2{1, 2}));
    }
  }
}

TEST(XMLTool, CompositeReaders) {
  const engine::Vector3 d3{7, 8, 9};
  struct Case {
    std::string value;
    engine::Vector3 v3;
  } cases[] = {
      {"1,2,3", {1, 2, 3}}, {"1,a,3", {1, 0, 3}}, {"1,2", d3}, {"1,2,3,4", d3}, {",,", {0, 0, 0}}, {" 1.5, -2 ,0", {1.5f, -2, 0}},
  };
  // The number of parts decides first: "1,2" and "1,2,3,4" give the whole default. With the right
  // count, a part that cannot be read becomes 0 by itself, so "1,a,3" gives 1,0,3 and ",," gives
  // three zeros.
  for (const auto& c : cases) {
    OneValue x(c.value);
    const auto v = XMLTool::GetVector3Attribute(x.node, "v", d3);
    EXPECT_FLOAT_EQ(v.x, c.v3.x) << c.value;
    EXPECT_FLOAT_EQ(v.y, c.v3.y) << c.value;
    EXPECT_FLOAT_EQ(v.z, c.v3.z) << c.value;
  }
  OneValue two("3,x");
  const auto v2 = XMLTool::GetVector2Attribute(two.node, "v", {5, 5});
  EXPECT_FLOAT_EQ(v2.x, 3);
  EXPECT_FLOAT_EQ(v2.y, 0);
  EXPECT_EQ(XMLTool::GetVInt2Attribute(two.node, "v", {5, 5}), (ZVK::VInt2{3, 0}));
  OneValue ints("1,2.5,-3");
  // Inside an integer vector "2.5" is unreadable and becomes 0. The scaling by 100 that
  // GetIntAttribute does is not applied here.
  EXPECT_EQ(XMLTool::GetVInt3Attribute(ints.node, "v", {}), (ZVK::VInt3{1, 0, -3}));
  OneValue color("1,0.5,0,0.25");
  const auto c = XMLTool::GetColorAttribute(color.node, "v", engine::Color::white());
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 0.25f);
  // "3,x" has two parts where a colour needs four, so the white default comes back whole, with r
  // at 1 and not 3.
  EXPECT_FLOAT_EQ(XMLTool::GetColorAttribute(two.node, "v", engine::Color::white()).r, 1.0f);
  const auto zero = XMLTool::GetVector3Attribute(two.node, "v");
  EXPECT_EQ(zero.x + zero.y + zero.z, 0.0f);
}

// A string goes by the same rule as GetIntAttribute, and a float is scaled as well: 1.25f gives
// 125. An int passes unscaled, and an empty any or a bool gives the default.
TEST(XMLTool, ParseObjInt) {
  EXPECT_EQ(XMLTool::ParseObjInt(std::any(), 3), 3);
  EXPECT_EQ(XMLTool::ParseObjInt(std::any(std::string("2.5")), 3), 250);
  EXPECT_EQ(XMLTool::ParseObjInt(std::any(17), 3), 17);
  EXPECT_EQ(XMLTool::ParseObjInt(std::any(1.25f), 3), 125);
  EXPECT_EQ(XMLTool::ParseObjInt(std::any("x"), 3), 3);
  EXPECT_EQ(XMLTool::ParseObjInt(std::any(true), 3), 3);
}

TEST(XMLTool, WritersSetVectorAndColourText) {
  pugi::xml_document doc;
  pugi::xml_node ele = doc.append_child("item");
  EXPECT_EQ(XMLTool::SetAttributeVector3(ele, "pos", {1, 2.5f, -3}), ele);
  XMLTool::SetAttributeVector2(ele, "size", {0.1f, 4});
  XMLTool::SetAttributeColor(ele, "tint", {1, 0.5f, 0, 1});
  XMLTool::SetAttributeVector3(ele, "pos", {4, 5, 6});  // replaces
  // An empty name or a null element makes the writer do nothing. The count of three attributes
  // below would show a stray one, and the value of "pos" an unwanted overwrite.
  XMLTool::SetAttributeVector3(ele, "", {9, 9, 9});
  XMLTool::SetAttributeVector3(pugi::xml_node(), "pos", {9, 9, 9});
  EXPECT_STREQ(ele.attribute("pos").value(), "4,5,6");
  // 0.1f is written in its short form, not as 0.100000001, and still reads back as the same float.
  EXPECT_STREQ(ele.attribute("size").value(), "0.1,4");
  EXPECT_STREQ(ele.attribute("tint").value(), "1,0.5,0,1");
  EXPECT_EQ(std::distance(ele.attributes_begin(), ele.attributes_end()), 3);
  // What the writers write, the readers read back.
  const auto back = XMLTool::GetVector2Attribute(ele, "size", {});
  EXPECT_FLOAT_EQ(back.x, 0.1f);
}
