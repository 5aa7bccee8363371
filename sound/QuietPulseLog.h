#pragma once

// Sends the messages of the PulseAudio client library nowhere, once for the whole process; it
// would otherwise write complaints, such as one about a run-time folder it does not trust,
// straight to standard error. Unlike pointing standard error away, this leaves every other
// thread's writes where they belong. Safe to call from any thread, any number of times.
void QuietPulseLog();
