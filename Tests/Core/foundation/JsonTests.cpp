/*
 * Checks the JSON reader and writer: typed conversions, the grammar that is accepted, and the
 * bytes that are written. Conversions throw DecodingError on a wrong type or range, so many cases
 * are rows whose expected result is either a value or a refusal. The writer is held against Qt's
 * own writer for both layouts, and its output is fed back to the reader to show that nothing is
 * lost. Values are read through references into a parsed document, which therefore has to outlive
 * them.
 */
#include "QtPrinters.h"
#include "foundation/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvelle;

namespace {

// The first element of a one-element array, so that any value can be read on its own.
struct Element {
    // The text is a C string and ends at its first NUL, so documents containing NUL are tested
    // through Document::parse directly. Malformed text throws here, before value() is reached.
    explicit Element(const char* text) : document(Json::Document::parse(QByteArray("[") + text + "]")) {}
    // The reference points into document, so it must not be kept beyond the Element. In calls such
    // as toBool(Element("1").value(), "x") the temporary lives until the full expression ends,
    // which is long enough.
    const Json::Value& value() const { return document.root()[0]; }
    Json::Document document;
};

// Turns a refusal into an empty optional so that it can stand in a table. A text that doesn't
// parse gives the same result as a value of the wrong type or range.
template <class T> std::optional<T> integer(const char* text) {
    try {
        return Json::toInteger<T>(Element(text).value(), "x");
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

TEST(Json, IntegersAcceptOnlyIntegralNumbersInRange) {
    struct Case {
        const char* json;
        std::optional<quint8> asUInt8;
        std::optional<quint16> asUInt16;
    };
    // The value counts, not the spelling: 2.0 is the integer 2, and 1e3 is 1000, which fits 16
    // bits but not 8. A number out of range is refused and not wrapped, as 256 would otherwise
    // become 0 in eight bits. Strings, Booleans and null are not converted.
    const Case cases[] = {
        {"0", 0, 0},
        {"255", 255, 255},
        {"256", std::nullopt, 256},
        {"65535", std::nullopt, 65535},
        {"65536", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"-0", 0, 0},
        {"1.5", std::nullopt, std::nullopt},
        {"2.0", 2, 2},
        {"1e3", std::nullopt, 1000},
        {"\"1\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
        {"[]", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integer<quint8>(c.json), c.asUInt8) << c.json;
        EXPECT_EQ(integer<quint16>(c.json), c.asUInt16) << c.json;
    }
}

TEST(Json, SixtyFourBitIntegersKeepEveryDigitOverTheWholeRange) {
    constexpr std::uint64_t uint64Max = std::numeric_limits<std::uint64_t>::max();
    constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
    // These limits fail if the digits pass through a double, which holds 53 significant bits:
    // 9223372036854775809 is 2^63 + 1 and would be rounded to 2^63. 18446744073709551616 is 2^64,
    // one past the largest value.
    EXPECT_EQ(integer<std::uint64_t>("18446744073709551615"), uint64Max);
    EXPECT_EQ(integer<std::uint64_t>("9223372036854775808"), 0x8000000000000000u);
    EXPECT_EQ(integer<std::uint64_t>("9223372036854775809"), 0x8000000000000001u);
    // An exponent is fine if the result is whole and fits: 1e19 is below 2^64 but above the signed
    // limit of about 9.22e18, so the signed read further down refuses it.
    EXPECT_EQ(integer<std::uint64_t>("1e19"), 10000000000000000000u);
    EXPECT_EQ(integer<std::uint64_t>("18446744073709551616"), std::nullopt);
    EXPECT_EQ(integer<std::uint64_t>("-1"), std::nullopt);
    EXPECT_EQ(integer<std::int64_t>("-9223372036854775808"), int64Min);
    // This is -(2^53 + 1), the first negative whole number that a double can't hold.
    EXPECT_EQ(integer<std::int64_t>("-9007199254740993"), -9007199254740993LL);
    EXPECT_EQ(integer<std::int64_t>("9223372036854775808"), std::nullopt);
    EXPECT_EQ(integer<std::int64_t>("1e19"), std::nullopt);

    // 0x8000000000000000 is the first value beyond the signed range; a writer that went through a
    // signed type would print it with a minus sign.
    for (const std::uint64_t value : {std::uint64_t{0}, std::uint64_t{0x8000000000000000u}, uint64Max}) {
        Json::Writer writer;
        writer.integer(value);
        const QByteArray text = writer.take();
        EXPECT_EQ(text, QByteArray::number(value));
        EXPECT_EQ(integer<std::uint64_t>(text.constData()), value) << text.toStdString();
    }
    Json::Writer writer;
    // The smallest value has no positive counterpart in 64 bits, so a writer that simply negated
    // it would overflow.
    writer.integer(int64Min);
    EXPECT_EQ(writer.take(), "-9223372036854775808");
}

TEST(Json, BooleansStringsAndOptionalMembersAreStrict) {
    EXPECT_TRUE(Json::toBool(Element("true").value(), "x"));
    EXPECT_THROW(Json::toBool(Element("1").value(), "x"), DecodingError);
    EXPECT_THROW(Json::toBool(Element("\"true\"").value(), "x"), DecodingError);
    EXPECT_EQ(Json::toString(Element(R"("a\u00e9\ud83d\ude00\n")").value(), "x"), QString::fromUtf8("aé😀\n"));
    EXPECT_EQ(Json::toString(Element(R"("\ufeffa")").value(), "x"), QChar(0xFEFF) + QStringLiteral("a"))
        << "a string may begin with U+FEFF";
    EXPECT_THROW(Json::toString(Element("1").value(), "x"), DecodingError);
    EXPECT_EQ(Json::toDouble(Element("1").value(), "x"), 1.0);
    EXPECT_EQ(Json::toDouble(Element("0.18").value(), "x"), 0.18);
    EXPECT_THROW(Json::toDouble(Element("\"1\"").value(), "x"), DecodingError);
    EXPECT_THROW(Json::toObject(Element("[]").value(), "x"), DecodingError);
    EXPECT_THROW(Json::toArray(Element("{}").value(), "x"), DecodingError);

    const Json::Document document = Json::parseObject(R"({"n": null, "b": true, "s": 3, "d": 1, "d": 2})");
    // Refers into document, which is kept in a variable so that it lives through the checks below.
    const Json::Value& object = document.root();
    // For optional, null and a missing name both mean absent. A value that is present with the
    // wrong type still throws, so a mistake in the data isn't taken for a missing member.
    EXPECT_EQ(Json::optional(object, "n", Json::toBool), std::nullopt);
    EXPECT_EQ(Json::optional(object, "missing", Json::toBool), std::nullopt);
    EXPECT_EQ(Json::optional(object, "b", Json::toBool), true);
    EXPECT_THROW(Json::optional(object, "s", Json::toBool), DecodingError);
    EXPECT_THROW(Json::required(object, "missing", Json::toBool), DecodingError);
    EXPECT_THROW(Json::required(object, "n", Json::toBool), DecodingError) << "null is no Boolean";
    EXPECT_EQ(Json::required(object, "d", Json::toInteger<int>), 2) << "of repeated names the last counts";
}

TEST(Json, ParsingTakesExactlyOneWellFormedText) {
    struct Case {
        QByteArray text;
        bool accepted;
    };
    // A leading byte order mark and surrounding white space are accepted, a second value is not.
    // Explicit lengths carry the NUL into the text: without the 4, "{}\0x" would end after the
    // braces and be valid. 1e400 is too large for a double and 1e-400 too small, and both are
    // refused instead of becoming infinity or zero. C0 AF is an overlong form of the slash, which
    // UTF-8 forbids. Nesting of 1000 must work and 2000 must fail, so the limit lies between them.
    const Case cases[] = {
        {"{}", true},
        {" \t\r\n{} \n\n", true},
        {"\xEF\xBB\xBF{}", true},
        {R"({"a": [1, -2.5e3, "x", true, false, null, {}]})", true},
        {QByteArray(1000, '[') + QByteArray(1000, ']'), true},
        {"", false},
        {"{", false},
        {"{} x", false},
        {"{}{}", false},
        {QByteArray("{}\0x", 4), false},
        {QByteArray("[\"a\0b\"]", 7), false},
        {"[01]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[+1]", false},
        {"[1e400]", false},
        {"[-1e400]", false},
        {"[1e-400]", false},
        {"[NaN]", false},
        {"[\"\xFF\"]", false},
        {"[\"\xC0\xAF\"]", false},
        {"[\"\x01\"]", false},
        {"{'a': 1}", false},
        {"{\"a\": 1,}", false},
        {"[1,]", false},
        {QByteArray(2000, '[') + QByteArray(2000, ']'), false},
    };
    for (const Case& c : cases) {
        if (c.accepted) {
            // The label is cut to 40 bytes, or a failing row of 4000 brackets would flood the
            // output.
            EXPECT_NO_THROW(Json::Document::parse(c.text)) << c.text.left(40).toStdString();
        } else {
            EXPECT_THROW(Json::Document::parse(c.text), DecodingError) << c.text.left(40).toStdString();
        }
    }
    // An array is a valid document, as the table shows, but parseObject also demands an object at
    // the top.
    EXPECT_THROW(Json::parseObject("[1]"), DecodingError);
    EXPECT_NO_THROW(Json::parseObject("{}"));
}

// Qt's JSON writer made the documents on disk; the writer must give its bytes for every value.
TEST(Json, WriterGivesTheBytesOfQtsWriter) {
    // Covers the places where the notation or precision may change: small fractions, whole numbers
    // around 2^53, values beyond the signed 64-bit range such as 9.3e18, and the smallest and
    // largest doubles. The difference 10.28 - 10.10 needs more digits than 0.18, so rounding for
    // looks would be noticed. Infinity and NaN have no JSON form; Qt writes null for them.
    const double numbers[] = {0,
                              -0.0,
                              1,
                              -1,
                              0.5,
                              0.18,
                              10.28 - 10.10,
                              36,
                              41.5,
                              1e-5,
                              1e-4,
                              0.001,
                              5e-324,
                              123456789.125,
                              1e5,
                              1e15,
                              9e15,
                              std::ldexp(1.0, 53),
                              std::ldexp(1.0, 53) + 2,
                              -std::ldexp(1.0, 53) - 2,
                              9.1e15,
                              1e16,
                              1e17,
                              1e21,
                              std::ldexp(1.0, 62),
                              9.3e18,
                              1.5e300,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    // The third text mixes characters that need escapes with others that don't. The last has a low
    // surrogate before a high one and another high one at the end, so none of them forms a pair,
    // and the writer has to treat them as Qt does.
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QString::fromUtf8("\"\\/\b\f\n\r\t\x01\x1f\x7f é 中 😀 ⌫"),
        QString(QChar(0xDC00)) + QChar(0xD800) + QStringLiteral("x") + QChar(0xD83D),
    };

    QJsonArray numberArray;
    QJsonArray textArray;
    for (const double number : numbers) {
        numberArray.append(number);
    }
    for (const QString& text : texts) {
        textArray.append(text);
    }
    // QJsonObject keeps its names sorted. The writer puts out members in the order of the calls,
    // so the calls below have to follow the same alphabetical order for the bytes to agree.
    const QJsonObject expected{
        {QStringLiteral("empty array"), QJsonArray()},
        {QStringLiteral("empty object"), QJsonObject()},
        {QStringLiteral("integers"), QJsonArray{qint64(std::numeric_limits<qint64>::min()),
                                                qint64(std::numeric_limits<qint64>::max()), 0}},
        {QStringLiteral("nested"),
         QJsonArray{QJsonArray{QJsonObject{{QStringLiteral("a"), QJsonValue()}}}, QJsonArray(), true, false}},
        {QStringLiteral("numbers"), numberArray},
        {QStringLiteral("texts"), textArray},
    };

    // Both layouts run the same calls, which shows that indentation and line breaks come from the
    // layout alone, including inside empty and nested containers.
    for (const auto layout : {Json::Writer::Layout::compact, Json::Writer::Layout::indented}) {
        Json::Writer writer(layout);
        writer.beginObject();
        // key() returns something the value can be chained to; inside an object a key comes before
        // each value, and each begin call needs its matching end call.
        writer.key("empty array").beginArray();
        writer.endArray();
        writer.key("empty object").beginObject();
        writer.endObject();
        writer.key("integers").beginArray();
        writer.integer(std::numeric_limits<qint64>::min());
        writer.integer(std::numeric_limits<qint64>::max());
        writer.integer(0);
        writer.endArray();
        writer.key("nested").beginArray();
        writer.beginArray();
        writer.beginObject();
        // Matches the default QJsonValue in the expected object, which is null.
        writer.key("a").null();
        writer.endObject();
        writer.endArray();
        writer.beginArray();
        writer.endArray();
        writer.boolean(true);
        writer.boolean(false);
        writer.endArray();
        writer.key("numbers").beginArray();
        for (const double number : numbers) {
            writer.number(number);
        }
        writer.endArray();
        writer.key("texts").beginArray();
        for (const QString& text : texts) {
            writer.string(text);
        }
        writer.endArray();
        writer.endObject();

        const auto format =
            layout == Json::Writer::Layout::indented ? QJsonDocument::Indented : QJsonDocument::Compact;
        // Compared as std::string so that a mismatch is shown as readable text.
        EXPECT_EQ(writer.take().toStdString(), QJsonDocument(expected).toJson(format).toStdString());
    }
}

TEST(Json, WrittenNumbersReadBackAsTheSameValue) {
    // The comparison is exact, so the writer has to give enough digits to pick out the same
    // double: 1.0 / 3 has no finite decimal form, and 5e-324 is the smallest positive double.
    for (const double number : {0.18, 0.27, 1.0 / 3, 86400.123456789, 5e-324, 1e300, 9.1e15}) {
        Json::Writer writer;
        writer.number(number);
        const QByteArray text = writer.take();
        EXPECT_EQ(Json::toDouble(Element(text.constData()).value(), "x"), number) << text.toStdString();
    }
}

TEST(Json, DocumentsWithoutAFixedShapeReadAndWriteAsVariants) {
    // 0x700000039 needs more than 32 bits but fits a signed 64-bit integer, while ~0ULL fits only
    // the unsigned type. The null pointer stands for JSON null.
    const QVariantMap value{
        {QStringLiteral("list"),
         QVariantList{1, QStringLiteral("two"), 2.5, true, QVariant::fromValue(nullptr)}},
        {QStringLiteral("map"),
         QVariantMap{{QStringLiteral("usage"), QVariant::fromValue<qulonglong>(0x700000039)},
                     {QStringLiteral("top"), QVariant::fromValue<qulonglong>(~0ULL)}}},
        {QStringLiteral("text"), QString::fromUtf8("é \"x\"")},
    };
    Json::Writer writer;
    writer.variant(value);
    const QByteArray text = writer.take();
    // Qt turns the largest unsigned value into a double and prints 18446744073709552000. The
    // expected text is corrected at that one place, because this writer keeps the exact digits.
    EXPECT_EQ(text.toStdString(), QJsonDocument(QJsonObject::fromVariantMap(value))
                                      .toJson(QJsonDocument::Compact)
                                      .replace("18446744073709552000", "18446744073709551615")
                                      .toStdString())
        << "Qt's bytes, but for the integer beyond its range";

    // The parsed document is a temporary that ends with this statement, so the variant has to hold
    // its own data.
    const QVariant read = Json::toVariant(Json::Document::parse(text).root());
    // Equality compares integers by value, so it doesn't reveal their type. The type is checked
    // separately: "usage" was stored unsigned and comes back signed because it fits.
    EXPECT_EQ(read, QVariant(value));
    const QVariantMap map = read.toMap().value(QStringLiteral("map")).toMap();
    EXPECT_EQ(map.value(QStringLiteral("usage")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value(QStringLiteral("top")).toULongLong(), ~0ULL);
}
