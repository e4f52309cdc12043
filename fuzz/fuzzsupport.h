#pragma once

#include "macro/macro.h"
#include "model/matching.h"
#include "model/project.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: quiet logging, a scratch folder for the files the readers take,
// the seed model files the compiler needs, and a loud way to report a broken promise.
namespace FuzzSupport {

// Once per process, before the first input.
void initialise();

// The input without a copy: reading past its end is caught by the address sanitizer, which the
// zero byte behind a QByteArray's own buffer would hide.
QByteArray bytes(const uint8_t *data, size_t size);

// Writes the input to a scratch file (the same path each time) and returns the path.
QString writeInput(const uint8_t *data, size_t size);
// A further scratch file for writers.
QString scratchPath(const char *name);

// The seed's device description and project, read once.
const Matching &seedMatching();
const Project &seedProject();

// Prints the message and aborts, so that libFuzzer keeps the input that broke a promise.
[[noreturn]] void fail(const char *what, const QString &detail = QString());

} // namespace FuzzSupport
