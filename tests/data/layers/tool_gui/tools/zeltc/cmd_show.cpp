#include "keyedit/view.h"
