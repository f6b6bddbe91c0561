#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

namespace corvelle {

// The error of the feedback subsystem; its description is the text the user sees.
class FeedbackFailure : public std::runtime_error {
public:
    enum class Kind { message, duplicateContent };

    // The largest error body that is read for its code; a longer one has none.
    static constexpr qsizetype maximumErrorBodyBytes = 64 * 1024;

    static FeedbackFailure message(const QString& text);
    static FeedbackFailure duplicateContent();

    // What a ticket exchange answered with a status outside 200 to 299 fails with: the status and the code of
    // its body decide.
    static FeedbackFailure forStatus(int status, const QByteArray& body);
    // The text "code" of an error body that is a JSON object; none for any other body, or one over
    // maximumErrorBodyBytes. A body that does not parse is no error of its own.
    static std::optional<QString> errorCode(const QByteArray& body);

    Kind kind() const { return kind_; }
    const QString& description() const { return description_; }

    bool operator==(const FeedbackFailure& other) const {
        return kind_ == other.kind_ && description_ == other.description_;
    }

private:
    FeedbackFailure(Kind kind, const QString& description);

    Kind kind_;
    QString description_;
};

} // namespace corvelle
