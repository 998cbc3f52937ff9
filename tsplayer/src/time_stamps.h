#pragma once
#include "platform/error.h"
#include <QString>
#include <cstdint>

// A time stamp that cannot be read; the message quotes the text as given.
class ETimeFormat : public platform::Error {
public:
    using platform::Error::Error;
};

// hh:mm:ss, each field at least two digits (360000 gives 100:00:00).
QString SecsToTimeStr(std::int32_t Secs);

// Reads hh:mm:ss or mm:ss; parentheses and blanks anywhere are ignored and
// anything after the two seconds characters too. Fields are taken at face
// value (75 minutes, a negative field). A field or a total outside the 32-bit
// range saturates (to the sign of the first such field, or of the total), so
// the stamp lands before or beyond every recording. Throws ETimeFormat.
std::int32_t TimeStrToSecs(const QString& S);
