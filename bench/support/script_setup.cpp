/*
 * Prepares a scripted-object workload for benchmarks. WriteFiftyObjects writes kFiftyObjects
 * object files and a script, fifty.sct, that lists them. ArmFiftyObjectsAndSounds then loads that
 * script by name into a client, turns every row on and links every event sound to one file, so the
 * files must be written first. WriteBenchFile makes any parent folders a file needs.
 */
#include "support/script_setup.h"

#include "app/client.h"
#include "automation/event_sounds.h"
#include "automation/scripts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace norvu::bench {

bool WriteBenchFile(const QString& path, const QByteArray& bytes) {
    // The result of mkpath is ignored: a folder that could not be made shows up as the open
    // failing. A short write also returns false.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool WriteFiftyObjects(const QString& folder) {
    // maxobject holds the highest index, so 50 objects give maxobject=49.
    QByteArray script = "[DATA]\nmaxobject=" + QByteArray::number(kFiftyObjects - 1) + "\n";
    for (int i = 0; i < kFiftyObjects; ++i) {
        const QByteArray name = "object" + QByteArray::number(i);
        const QByteArray channel = "#chan" + QByteArray::number(i);
        QByteArray keys;
        // i % 3 cycles the three kinds: object0 greets on #chan0, object1 says farewell on #chan1,
        // object2 auto-ops on #chan2, object3 greets again, and so on.
        switch (i % 3) {
        case 0:
            keys = "type=channelautogreet\nchannel=" + channel +
                   "\nsendto=0\nsendas=0\nmessage=Welcome to <channel>, <nick>!\n";
            break;
        case 1:
            keys = "type=channelautofarewell\nchannel=" + channel +
                   "\nsendto=1\nsendnicklist=a,b,c,\nsendas=3\nmessage=Bye <nick>\n";
            break;
        default:
            keys = "type=channelautoop\nchannel=" + channel + "\naddresslist=*!*@*.example.org,\n";
            break;
        }
        if (!WriteBenchFile(folder + "/scripts/objects/" + name + ".obj", "[DATA]\n" + keys))
            return false;
        // Each script row is index=1,name; for example, row seven reads 7=1,object7.
        script += QByteArray::number(i) + "=1," + name + "\n";
    }
    return WriteBenchFile(folder + "/scripts/fifty.sct", script);
}

int ArmFiftyObjectsAndSounds(Client& client, const QString& folder) {
    EventSounds::Links links;
    // Every slot of the link table gets the same enabled link, whatever the table's size.
    for (EventSoundLink& link : links)
        link = EventSoundLink{true, folder + QStringLiteral("/sounds/ding.wav")};
    client.Sounds().SetAllLinks(links);
    Scripts& scripts = client.ScriptObjects();
    scripts.SetDisabled(false);
    scripts.LoadScript("fifty.sct");
    for (int i = 0; i < kFiftyObjects; ++i)
        scripts.SetRowOn(i, true);
    return int(scripts.ActiveObjects().size());
}

} // namespace norvu::bench
