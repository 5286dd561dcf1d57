#pragma once
// The printer simulator's control channel. Its commands are those of PrinterSimulator::command:
// "mode hang", "paper-out on", "drop-after 100", "after 3 refuse"…

#include "tools/printersim/printersim.h"
#include "tools/simcontrol/controlchannel.h"

namespace zeran::sim {

class PrinterControl : public ControlChannel
{
public:
    explicit PrinterControl(PrinterSimulator* simulator, QObject* parent = nullptr)
        : ControlChannel([simulator](const QString& line,
                                     QString* error) { return simulator->command(line, error); },
                         parent)
    {}
};

} // namespace zeran::sim
