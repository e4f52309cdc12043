#include "macrostore.h"
