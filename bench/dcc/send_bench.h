#pragma once

#include <QString>

// The send half of bench_dcc: figures to stdout; 0 when every send completed.
int RunSendBench(const QString& folder);
