#pragma once

#include <QString>

// Trace lines on the debug output: the local time, the source file name, the line and the text.
namespace Trace {
void line(const char *file, int line, const QString &text);
}

#define ZELT_TRACE(text) Trace::line("mainwindow", __LINE__, (text))
