#pragma once
// The message service of a batch run: every message goes to standard error and is answered with
// the box's default answer, so nothing waits for a person.
#include "platform/messages.h"

class StderrMessageService : public platform::MessageService {
public:
    platform::MessageAnswer show(const platform::Message& message) override;
};
