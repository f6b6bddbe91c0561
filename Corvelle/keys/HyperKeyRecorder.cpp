#include "keys/HyperKeyRecorder.h"

#include "keys/KeyCode.h"
#include "keys/ShortcutRecorder.h"

#include <algorithm>

namespace corvelle {

void HyperKeyRecorder::update(Button& button) const {
    button.setKeycapLabels(QStringList{title});
    button.setEmphasizesLastKey(true);
    button.setIdleTitle(title);
    button.setOnRecording(onRecording);
    button.setOnRecord(onRecord);
    button.setAccessibleName(QStringLiteral("录入超级键单键：") + title);
}

HyperKeyRecorder::Button::Button(KeyboardLayout::Source layouts, QWidget* parent)
    : KeyRecordingButton(QStringLiteral("点击录入单键"), std::move(layouts), parent) {}

HyperKeyRecorder::Button::~Button() {
    finish();
}

QString HyperKeyRecorder::Button::recordingPrompt() const {
    return QStringLiteral("按一个键，Esc 放弃…");
}

void HyperKeyRecorder::Button::readKey(const RecorderKeyReader::Event& key, const QKeyEvent& event) {
    // Key downs and modifier changes count; releases of ordinary keys are only swallowed.
    if (key.isPress || key.changesModifiers) {
        record(key, event);
    }
}

void HyperKeyRecorder::Button::record(const RecorderKeyReader::Event& key, const QKeyEvent& event) {
    if (key.isAutoRepeat) {
        return;
    }
    if (key.isPress && key.keyCode == KeyCode::escape) {
        finish();
        return;
    }
    const auto presets = HyperKeySource::presets();
    const auto* preset = std::find_if(presets.begin(), presets.end(), [&](const HyperKeySource& source) {
        return source.code == key.keyCode;
    });
    HyperKeySource candidate;
    if (preset != presets.end()) {
        candidate = *preset;
    } else if (key.changesModifiers || !key.modifiers.isEmpty()) {
        setText(QStringLiteral("只按一个键，请重试"));
        return;
    } else if (const std::optional<KeyInput> input =
                   ShortcutRecorder::RecorderButton::input(event, recordingLayout())) {
        candidate = {input->code, input->label};
    }
    if (!candidate.isValid()) {
        setText(QStringLiteral("这个键需要保留，请换一个"));
        return;
    }
    const std::function<void(const HyperKeySource&)> deliver = onRecord_;
    finish();
    if (deliver) {
        deliver(candidate);
    }
}

} // namespace corvelle
