#pragma once
// The scale simulator's control channel. Its commands are the script's steps: "place 12.5",
// "remove", "noise 1", "garbage 2", "drop", "rate 0" (a silent link: no frames while the
// connections stay open) and "rate 5" (frames again, 0 to 50 a second), "loop off", "loop on".

#include "tools/scalesim/scalesim.h"
#include "tools/simcontrol/controlchannel.h"

namespace zeran::sim {

class ScaleControl : public ControlChannel
{
public:
    explicit ScaleControl(ScaleSimulator* simulator, QObject* parent = nullptr)
        : ControlChannel([simulator](const QString& line,
                                     QString* error) { return simulator->command(line, error); },
                         parent)
    {}
};

} // namespace zeran::sim
