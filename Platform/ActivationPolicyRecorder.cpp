/*
 * Keeps the current policy and announces it only when it really changes.
 */
#include "ActivationPolicyRecorder.h"

namespace corvelle {

ActivationPolicyRecorder::ActivationPolicyRecorder(QObject* parent) : QObject(parent) {}

void ActivationPolicyRecorder::setPolicy(ActivationPolicy policy) {
    if (policy_ == policy) {
        return;
    }
    // Stored before the signal, so a slot that reads policy() sees the new value.
    policy_ = policy;
    Q_EMIT policyChanged(policy);
}

} // namespace corvelle
