#pragma once

#include <QObject>

#include <cstdint>

namespace corvelle {

// Whether the program shows itself as a regular application (a window is open) or as an accessory that
// lives only in the status area.
class ActivationPolicy {
public:
    enum Value : std::uint8_t { regular, accessory };

    constexpr ActivationPolicy(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

// Linux has no Dock: the policy is recorded for the rules that follow it (and for tests), nothing more.
class ActivationPolicyRecorder : public QObject {
    Q_OBJECT

public:
    explicit ActivationPolicyRecorder(QObject* parent = nullptr);

    // The recorder of this process.
    static ActivationPolicyRecorder& shared();

    ActivationPolicy policy() const { return policy_; }
    void setPolicy(ActivationPolicy policy);

Q_SIGNALS:
    void policyChanged(corvelle::ActivationPolicy policy);

private:
    ActivationPolicy policy_ = ActivationPolicy::regular;
};

} // namespace corvelle
