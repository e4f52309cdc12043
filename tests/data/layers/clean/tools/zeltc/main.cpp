#include "model/thing.h"

#include <QCoreApplication>
