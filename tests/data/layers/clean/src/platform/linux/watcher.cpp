#include "../devicewatcher.h"
#include "model/thing.h"

#include <QWidget>
