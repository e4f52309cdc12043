#include "xmlstore.h"
