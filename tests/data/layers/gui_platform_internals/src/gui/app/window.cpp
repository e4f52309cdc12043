#include "linux/watcher.h"
