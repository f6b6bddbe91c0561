#pragma once

#include "kit/Binding.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace corvelle {

class SegmentButton;

// A choice among a few values, drawn as equal segments on a faint rounded track. Choosing a segment writes
// its option's value into the selection binding; the left and right arrow keys move the choice while a
// segment has keyboard focus. The title names the whole control for accessibility and is never drawn.
class SettingsSegmentedControl : public QWidget {
    Q_OBJECT

public:
    template <typename Value> struct Option {
        Value value;
        QString title;
    };

    // Option values are distinct; an option is identified by its value.
    template <typename Value>
    SettingsSegmentedControl(const QString& title, Binding<Value> selection,
                             const QList<Option<Value>>& options, QWidget* parent = nullptr)
        : SettingsSegmentedControl(title, titles(options), indexBinding(std::move(selection), options),
                                   parent) {}
    ~SettingsSegmentedControl() override;

    // The first option equal to the selection, if any.
    std::optional<int> selectedIndex() const;
    // The segment under the pointer.
    std::optional<int> hoveredIndex() const { return hovered_; }

    // Renames a segment, as when a count in its title changes.
    void setSegmentTitle(int index, const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // Re-reads the selection after the caller changed it.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SegmentButton;

    struct IndexBinding {
        std::function<std::optional<int>()> get;
        std::function<void(int)> set;
    };

    SettingsSegmentedControl(const QString& title, const QStringList& titles, IndexBinding selection,
                             QWidget* parent);

    template <typename Value> static QStringList titles(const QList<Option<Value>>& options) {
        QStringList result;
        for (const Option<Value>& option : options) {
            result.append(option.title);
        }
        return result;
    }

    template <typename Value>
    static IndexBinding indexBinding(Binding<Value> selection, const QList<Option<Value>>& options) {
        QList<Value> values;
        for (const Option<Value>& option : options) {
            values.append(option.value);
        }
        return {[get = selection.get, values]() -> std::optional<int> {
                    const Value current = get();
                    for (int index = 0; index < values.size(); ++index) {
                        if (values[index] == current) {
                            return index;
                        }
                    }
                    return std::nullopt;
                },
                [set = selection.set, values](int index) { set(values[index]); }};
    }

    void choose(int index);
    void move(int step);
    void hoverEntered(int index);
    void hoverLeft(int index);
    void layoutSegments();

    IndexBinding selection_;
    std::vector<SegmentButton*> segments_;
    std::optional<int> hovered_;
};

} // namespace corvelle
