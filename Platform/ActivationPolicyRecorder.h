#pragma once

#include "RunningApplication.h"

#include <QObject>

namespace corvelle {

// The program's own activation policy. Linux has no Dock: the policy is recorded for the rules that follow it
// (and for tests), nothing more.
class ActivationPolicyRecorder : public QObject {
    Q_OBJECT

public:
    explicit ActivationPolicyRecorder(QObject* parent = nullptr);

    ActivationPolicy policy() const { return policy_; }
    void setPolicy(ActivationPolicy policy);

Q_SIGNALS:
    void policyChanged(corvelle::ActivationPolicy policy);

private:
    ActivationPolicy policy_ = ActivationPolicy::regular;
};

} // namespace corvelle
