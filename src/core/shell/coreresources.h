#pragma once

// The embedded tables and language files live in the core library's resource bundle. A static
// library's bundle must be registered explicitly; every reader of a ":/" path calls this first.
void initCoreResources();
