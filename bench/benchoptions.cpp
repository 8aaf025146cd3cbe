/*
 * Reads the command line as pairs of a name and a value and lays them over the defaults the struct
 * starts with. An unknown option, an unknown part or a malformed screen size ends the parse with
 * an exception, so the caller gets no half-read options.
 */
#include "benchoptions.h"

#include <stdexcept>

const QStringList BenchOptions::Parts{QStringLiteral("start"), QStringLiteral("rest"), QStringLiteral("spins"),
                                      QStringLiteral("big"), QStringLiteral("fullscreen")};

BenchOptions BenchOptions::parse(const QStringList &arguments)
{
    BenchOptions options;
    // Index 0 is the program's name, so the pairs begin at 1.
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString &name = arguments[i];
        const QString &value = arguments[i + 1];
        if (name == u"--only") {
            options.parts = value.split(u',');
            for (const QString &part : options.parts)
                if (!Parts.contains(part))
                    throw std::runtime_error("no part " + part.toStdString() + "; the parts: " + Parts.join(u',').toStdString());
        } else if (name == u"--starts") {
            options.starts = value.toInt();
        } else if (name == u"--spins") {
            options.spins = value.toInt();
        } else if (name == u"--game") {
            options.game = value;
        } else if (name == u"--screens") {
            options.screens.clear();
            for (const QString &size : value.split(u',')) {
                const QStringList sides = size.split(u'x');
                // toInt gives 0 for text that is no number, so the same test turns away 0x1080 and
                // widex1080.
                if (sides.size() != 2 || sides[0].toInt() <= 0 || sides[1].toInt() <= 0)
                    throw std::runtime_error("a screen is WIDTHxHEIGHT, not " + size.toStdString());
                options.screens.push_back(QSize(sides[0].toInt(), sides[1].toInt()));
            }
        } else {
            throw std::runtime_error("unknown option " + name.toStdString());
        }
    }
    return options;
}
