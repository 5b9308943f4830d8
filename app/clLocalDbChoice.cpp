/*
 * Decides at start which local database is taken, or which one the chooser preselects and with
 * what countdown.
 */
#include "clLocalDbChoice.h"

namespace {

clLocalDbChoice take(const QString &name)
{
    clLocalDbChoice c;
    c.current = name;
    return c;
}

clLocalDbChoice ask(const QString &name, int countdown)
{
    clLocalDbChoice c;
    c.showChooser = true;
    c.countdown = countdown;
    c.current = name;
    return c;
}

} // namespace

clLocalDbChoice clLocalDbChoice::decide(const Input &in)
{
    if (in.fromCommandLine)
        return in.selectDb ? ask(in.dbName, 0) : take(in.dbName);

    // A LocalDB setting that names no listed database falls back to the data layer's name.
    const QString current = in.names.contains(in.iniLocalDB) ? in.iniLocalDB : in.dbName;
    if (in.selectDb)
        return ask(current, 0);
    if (in.names.size() < 2)
        return take(current);
    if (in.remember && current == in.iniLocalDB)
        return take(current);
    return ask(current, in.selectTimeout);
}
