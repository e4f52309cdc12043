/*
 * Reaches the four key layers by number and derives the Fn flags from layer 1: fn1 is set when any
 * key in FnKey mode has the value "1", and fn2 when one has "2".
 */
#include "profile.h"

#include "keys/functioncatalogue.h"

QMap<int, Keyboard> Profile::layer(int layer) const
{
    switch (layer) {
    case 1: return m_key1;
    case 2: return m_key2;
    case 3: return m_key3;
    case 4: return m_key4;
    // A layer number outside 1..4 reads as an empty map, and setLayer ignores it.
    default: return {};
    }
}

void Profile::setLayer(int layer, const QMap<int, Keyboard> &keys)
{
    switch (layer) {
    case 1: m_key1 = keys; break;
    case 2: m_key2 = keys; break;
    case 3: m_key3 = keys; break;
    case 4: m_key4 = keys; break;
    default: break;
    }
}

void Profile::updateFnFlags()
{
    m_fn1 = false;
    m_fn2 = false;
    for (const Keyboard &key : m_key1) {
        if (key.mode() != FunctionCatalogue::FnKey)
            continue;
        if (key.value() == QLatin1String("1"))
            m_fn1 = true;
        else if (key.value() == QLatin1String("2"))
            m_fn2 = true;
    }
}
