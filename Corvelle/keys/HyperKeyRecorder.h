#pragma once

#include "hyperkey/HyperKeySource.h"
#include "keys/KeyRecordingButton.h"
#include "keys/RecorderKeyReader.h"

#include <functional>

namespace corvelle {

// The hyper-key source recorder's inputs, applied to its button on every update of the embedding view.
struct HyperKeyRecorder {
    class Button;

    QString title;
    // True when a recording starts, false whenever it ends.
    std::function<void(bool)> onRecording;
    std::function<void(const HyperKeySource&)> onRecord;

    void update(Button& button) const;
};

// Records one key, without modifiers, as the hyper key's source; the modifier-like presets are taken from
// their own press. While recording it takes every key of the application.
class HyperKeyRecorder::Button final : public KeyRecordingButton {
public:
    explicit Button(KeyboardLayout::Source layouts, QWidget* parent = nullptr);
    // A recording still running ends here, so that its end is reported.
    ~Button() override;

    void setOnRecord(std::function<void(const HyperKeySource&)> callback) { onRecord_ = std::move(callback); }

protected:
    QString recordingPrompt() const override;
    void readKey(const RecorderKeyReader::Event& key, const QKeyEvent& event) override;

private:
    void record(const RecorderKeyReader::Event& key, const QKeyEvent& event);

    std::function<void(const HyperKeySource&)> onRecord_;
};

} // namespace corvelle
