/*
 * Turns UTF-8 JSON bytes into a rapidjson document, converts its values to Qt and C++ types, and
 * writes JSON back out in one pass. Document::parse runs the rapidjson reader, whose events go
 * through Builder into the document; the strict converters throw through fail() on a wrong type.
 * Writer appends to one byte buffer and keeps a stack of open containers plus a flag for a key
 * that awaits its value. Values pass through beforeValue(), which places commas and line breaks,
 * so a key must be followed directly by its value and containers must be closed before take().
 */
#include "foundation/Json.h"

#include <QLocale>
#include <QStringDecoder>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvelle::Json {

namespace {

// Deeper documents are refused, as Qt's reader did; no document of ours nests more than a few levels.
constexpr int nestingLimit = 1024;

// Builds the document from the reader's events. Numbers arrive as their text so that integers keep every
// digit and doubles are read correctly rounded.
class Builder {
public:
    explicit Builder(rapidjson::Document& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool value) { return document_.Bool(value); }
    // The reader's handler interface needs this and the next four overloads to compile, although
    // kParseNumbersAsStringsFlag sends numbers to RawNumber() instead.
    bool Int(int value) { return document_.Int(value); }
    bool Uint(unsigned value) { return document_.Uint(value); }
    bool Int64(std::int64_t value) { return document_.Int64(value); }
    bool Uint64(std::uint64_t value) { return document_.Uint64(value); }
    bool Double(double value) { return document_.Double(value); }
    // The reader does not parse in place, so it passes copy as true and the document holds its own
    // characters. It therefore does not depend on the input bytes after parsing.
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.Key(text, length, copy);
    }
    // Objects and arrays share one depth count. The 1024th open container is accepted; at the
    // 1025th the result is false, which makes the reader stop with an error. The limit also bounds
    // the recursion of toVariant() over a parsed document.
    bool StartObject() { return ++depth_ <= nestingLimit && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType count) {
        --depth_;
        return document_.EndObject(count);
    }
    bool StartArray() { return ++depth_ <= nestingLimit && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType count) {
        --depth_;
        return document_.EndArray(count);
    }

    // The reader has already checked the number's grammar, so the text holds at least one
    // character. For example, 12 is stored as an unsigned integer, -5 as a signed one, and 1.0 or
    // 1e2 as a double because of its fraction or exponent.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const char* const end = text + length;
        if (std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
            if (*text == '-') {
                std::int64_t integer = 0;
                if (std::from_chars(text, end, integer).ec == std::errc()) {
                    return document_.Int64(integer);
                }
            } else {
                std::uint64_t integer = 0;
                // An overflow is no error here but falls through to the double below:
                // 18446744073709551615 still fits, 18446744073709551616 becomes the nearest
                // double.
                if (std::from_chars(text, end, integer).ec == std::errc()) {
                    return document_.Uint64(integer);
                }
            }
        }
        // Beyond the 64-bit integers, or with a fraction or an exponent. A number too large or too small
        // for a double is refused.
        double number = 0;
        if (std::from_chars(text, end, number).ec != std::errc()) {
            return false;
        }
        return document_.Double(number);
    }

private:
    rapidjson::Document& document_;
    int depth_ = 0;
};

// Encoding validation turns malformed UTF-8 into a parse error, numbers as strings lead to
// RawNumber(), and the iterative mode keeps the parser's state off the call stack however deep the
// text nests.
constexpr unsigned parseFlags = rapidjson::kParseValidateEncodingFlag |
                                rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag;

template <class Integer> void appendDigits(std::string& bytes, Integer value) {
    // The longest 64-bit integers, such as -9223372036854775808, take 20 characters, so to_chars
    // has enough room and its error code needs no check.
    char digits[24];
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    bytes.append(digits, static_cast<std::size_t>(end - digits));
}

// The value must lie in 0 to 15; 11 gives 'a' + 1, which is b.
char hexDigit(unsigned value) {
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

} // namespace

// Does not return, so callers go on after a failed check without an else. The lengths are passed
// along because a string_view need not end in a NUL. The context "port" with "expected a number"
// reads "port: expected a number".
void fail(std::string_view context, std::string_view problem) {
    throw DecodingError(QString::fromUtf8(context.data(), static_cast<qsizetype>(context.size())) +
                        QStringLiteral(": ") +
                        QString::fromUtf8(problem.data(), static_cast<qsizetype>(problem.size())));
}

// Nothing is coerced: 0, 1 and the string "true" are refused.
bool toBool(const Value& value, std::string_view context) {
    if (!value.IsBool()) {
        fail(context, "expected true or false");
    }
    return value.GetBool();
}

// Integers are accepted as well; one beyond 2^53 may be rounded on its way to double.
double toDouble(const Value& value, std::string_view context) {
    if (!value.IsNumber()) {
        fail(context, "expected a number");
    }
    return value.GetDouble();
}

QString toString(const Value& value, std::string_view context) {
    if (!value.IsString()) {
        fail(context, "expected a string");
    }
    // QString::fromUtf8 would drop a U+FEFF that begins the string, as if it were a byte order mark.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // The explicit length keeps a NUL character that was written as an escape inside the string.
    return decoder(QByteArrayView(value.GetString(), static_cast<qsizetype>(value.GetStringLength())));
}

const Value& toObject(const Value& value, std::string_view context) {
    if (!value.IsObject()) {
        fail(context, "expected an object");
    }
    return value;
}

Value::ConstArray toArray(const Value& value, std::string_view context) {
    if (!value.IsArray()) {
        fail(context, "expected an array");
    }
    return value.GetArray();
}

// The value must already be known to be an object. The search is linear and runs from the last
// member to the first, so {"a":1,"a":2} yields the 2 without looking further. The pointer refers
// into the document and is valid no longer than that.
const Value* find(const Value& object, std::string_view key) {
    for (auto member = object.MemberEnd(); member != object.MemberBegin();) {
        --member;
        if (std::string_view(member->name.GetString(), member->name.GetStringLength()) == key) {
            return &member->value;
        }
    }
    return nullptr;
}

Document Document::parse(const QByteArray& bytes) {
    std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A byte order mark is allowed before the text.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    // The document lives on the heap so that its address, and with it references taken from
    // root(), survives a move of the Document that owns it.
    auto document = std::make_unique<rapidjson::Document>();
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::ParseResult result;
    // The builder's events push values onto the document's internal stack, and Populate() takes
    // the finished root from there only if this function returns true.
    auto generate = [&](rapidjson::Document& target) {
        Builder builder(target);
        rapidjson::Reader reader;
        result = reader.Parse<parseFlags>(stream, builder);
        return !result.IsError();
    };
    document->Populate(generate);
    // Populate() has called generate by now, so result is set. A false from Builder, for excess
    // depth or a number out of range, arrives here as an error too.
    if (result.IsError()) {
        throw DecodingError(QStringLiteral("document: ") +
                            QString::fromUtf8(rapidjson::GetParseError_En(result.Code())) +
                            QStringLiteral(" at byte %1").arg(result.Offset()));
    }
    // The reader stops at a NUL byte as if the text ended there; anything after it is refused too.
    if (stream.Tell() != text.size()) {
        throw DecodingError(QStringLiteral("document: garbage at the end of the document"));
    }
    return Document(std::move(document));
}

// Calls itself for nested values. The integer tests come before the double test, so an integer
// keeps its digits.
QVariant toVariant(const Value& value) {
    if (value.IsObject()) {
        QVariantMap map;
        for (const auto& member : value.GetObject()) {
            // Inserting an existing key replaces its value, so the last of repeated names wins
            // here as it does in find().
            map.insert(QString::fromUtf8(member.name.GetString(), member.name.GetStringLength()),
                       toVariant(member.value));
        }
        return map;
    }
    if (value.IsArray()) {
        QVariantList list;
        for (const Value& element : value.GetArray()) {
            list.append(toVariant(element));
        }
        return list;
    }
    if (value.IsString()) {
        return QString::fromUtf8(value.GetString(), value.GetStringLength());
    }
    if (value.IsBool()) {
        return value.GetBool();
    }
    // A small number such as 5 passes both integer tests. Testing the signed type first leaves
    // qulonglong for values above 9223372036854775807.
    if (value.IsInt64()) {
        return QVariant::fromValue<qlonglong>(value.GetInt64());
    }
    if (value.IsUint64()) {
        return QVariant::fromValue<qulonglong>(value.GetUint64());
    }
    if (value.IsDouble()) {
        return value.GetDouble();
    }
    // Null is the one type that is left.
    return QVariant::fromValue(nullptr);
}

Document parseObject(const QByteArray& bytes) {
    Document document = Document::parse(bytes);
    if (!document.root().IsObject()) {
        throw DecodingError(QStringLiteral("document: expected an object"));
    }
    return document;
}

Writer::Writer(Layout layout) : layout_(layout) {
    bytes_.reserve(4096);
    levels_.reserve(8);
}

// Does nothing in the compact layout; a depth of 2 gives a line break and 8 spaces.
void Writer::newline(std::size_t depth) {
    if (layout_ == Layout::indented) {
        bytes_.push_back('\n');
        bytes_.append(depth * 4, ' ');
    }
}

// Puts the separator before a value. After a key there is nothing to add, since key() has written
// the comma and the line break. The root value gets none either. In an array the first element
// clears the level's empty flag and the later ones are preceded by a comma, which gives [1,2].
void Writer::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) {
        return;
    }
    Level& level = levels_.back();
    Q_ASSERT_X(!level.object, "Json::Writer", "an object member needs its key");
    if (!level.empty) {
        bytes_.push_back(',');
    }
    level.empty = false;
    newline(levels_.size());
}

// Writes the separator itself and sets afterKey_ so that beforeValue() does not add a second one.
// It returns the writer so that the value can be chained: key("a").integer(1) gives "a":1 in the
// compact layout.
Writer& Writer::key(std::string_view name) {
    Q_ASSERT_X(!levels_.empty() && levels_.back().object && !afterKey_, "Json::Writer",
               "a key belongs inside an object");
    Level& level = levels_.back();
#ifndef NDEBUG
    // The comparison is strict, so a repeated name trips the assertion as well.
    Q_ASSERT_X(level.empty || level.lastKey < name, "Json::Writer", "members are written in ascending order");
    level.lastKey = name;
#endif
    if (!level.empty) {
        bytes_.push_back(',');
    }
    level.empty = false;
    newline(levels_.size());
    bytes_.push_back('"');
    bytes_.append(name);
    bytes_.append(layout_ == Layout::indented ? "\": " : "\":");
    afterKey_ = true;
    return *this;
}

void Writer::open(char bracket, bool object) {
    // Must run before the new level is pushed: the comma and the indentation belong to the
    // enclosing container.
    beforeValue();
    bytes_.push_back(bracket);
    Level level;
    level.object = object;
    levels_.push_back(std::move(level));
}

void Writer::close(char bracket) {
    Q_ASSERT_X(!levels_.empty() && !afterKey_, "Json::Writer", "nothing open to close");
    // The level is popped first so that the bracket lines up with the line that opened it. Closing
    // the second of two levels indents by 4 spaces, not 8.
    levels_.pop_back();
    // Qt's layout puts even an empty container's closing bracket on a line of its own.
    newline(levels_.size());
    bytes_.push_back(bracket);
}

void Writer::beginObject() {
    open('{', true);
}

void Writer::endObject() {
    close('}');
}

void Writer::beginArray() {
    open('[', false);
}

void Writer::endArray() {
    close(']');
}

void Writer::null() {
    beforeValue();
    bytes_.append("null");
}

void Writer::boolean(bool value) {
    beforeValue();
    bytes_.append(value ? "true" : "false");
}

void Writer::signedInteger(std::int64_t value) {
    beforeValue();
    appendDigits(bytes_, value);
}

void Writer::unsignedInteger(std::uint64_t value) {
    beforeValue();
    appendDigits(bytes_, value);
}

// 3.0 is written as 3 and 0.1 as 0.1. Up to 2^53, or 9007199254740992, the cast to a 64-bit
// integer is exact; larger whole numbers take the floating-point form.
void Writer::number(double value) {
    if (!std::isfinite(value)) {
        null();
        return;
    }
    if (std::trunc(value) == value && std::fabs(value) <= 0x1p53) {
        signedInteger(static_cast<std::int64_t>(value));
        return;
    }
    // null() and signedInteger() make this call themselves, so it runs once on each path.
    beforeValue();
    // The shortest precision gives the fewest digits that still read back as the same double.
    const QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    bytes_.append(text.constData(), static_cast<std::size_t>(text.size()));
}

// Encodes UTF-16 to UTF-8 by hand, one code unit at a time or two for a surrogate pair, and
// escapes as it goes.
void Writer::string(QStringView text) {
    beforeValue();
    bytes_.push_back('"');
    const char16_t* character = text.utf16();
    const char16_t* const end = character + text.size();
    while (character != end) {
        const char16_t unit = *character++;
        if (unit < 0x80) {
            switch (unit) {
            case u'"':
                bytes_.append("\\\"");
                break;
            case u'\\':
                bytes_.append("\\\\");
                break;
            case u'\b':
                bytes_.append("\\b");
                break;
            case u'\f':
                bytes_.append("\\f");
                break;
            case u'\n':
                bytes_.append("\\n");
                break;
            case u'\r':
                bytes_.append("\\r");
                break;
            case u'\t':
                bytes_.append("\\t");
                break;
            default:
                if (unit < 0x20) {
                    const char escape[] = {'\\', 'u', '0', '0', hexDigit(unit >> 4), hexDigit(unit & 0xF)};
                    bytes_.append(escape, sizeof escape);
                } else {
                    bytes_.push_back(static_cast<char>(unit));
                }
            }
        } else if (unit < 0x800) {
            // Two bytes: U+00E9 becomes C3 A9.
            bytes_.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            bytes_.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else if (QChar::isHighSurrogate(unit) && character != end && QChar::isLowSurrogate(*character)) {
            // The second unit is consumed here as well. D83D DE00 is U+1F600 and becomes F0 9F 98
            // 80.
            const char32_t point = QChar::surrogateToUcs4(unit, *character++);
            bytes_.push_back(static_cast<char>(0xF0 | (point >> 18)));
            bytes_.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
            bytes_.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
            bytes_.push_back(static_cast<char>(0x80 | (point & 0x3F)));
        } else if (QChar::isSurrogate(unit)) {
            // A lone surrogate has no UTF-8 form; it is kept as an escape.
            const char escape[] = {'\\',
                                   'u',
                                   hexDigit(unit >> 12),
                                   hexDigit((unit >> 8) & 0xF),
                                   hexDigit((unit >> 4) & 0xF),
                                   hexDigit(unit & 0xF)};
            bytes_.append(escape, sizeof escape);
        } else {
            // Three bytes, with surrogates already handled above: U+20AC becomes E2 82 AC.
            bytes_.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            bytes_.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            bytes_.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    bytes_.push_back('"');
}

void Writer::variant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        // The named copy makes begin() and end() belong to the same map. A QVariantMap yields its
        // entries sorted by key, so no sorting is done here.
        const QVariantMap map = value.toMap();
        beginObject();
        for (auto entry = map.begin(); entry != map.end(); ++entry) {
            key(entry.key().toStdString()).variant(entry.value());
        }
        endObject();
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        beginArray();
        // toList() turns a QStringList into string variants, so one loop serves both types.
        for (const QVariant& element : value.toList()) {
            variant(element);
        }
        endArray();
        return;
    case QMetaType::QString:
        string(value.toString());
        return;
    case QMetaType::Bool:
        boolean(value.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        integer(value.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Kept apart from the signed types so that values above 9223372036854775807 do not turn
        // negative.
        integer(value.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        number(value.toDouble());
        return;
    default:
        // Null variants from toVariant() end here, and so do types without a case of their own,
        // such as short.
        null();
    }
}

QByteArray Writer::take() {
    Q_ASSERT_X(levels_.empty(), "Json::Writer", "every container is closed");
    if (layout_ == Layout::indented) {
        bytes_.push_back('\n');
    }
    // This constructor copies the bytes, so clearing the buffer afterwards leaves the result
    // intact and the writer can start another document.
    QByteArray result(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
    bytes_.clear();
    return result;
}

} // namespace corvelle::Json
