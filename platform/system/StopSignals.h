#pragma once
/// Ctrl-C (SIGINT) and SIGTERM as a request to stop the run. The first one only
/// sets a flag that the frame loop reads at the next frame, so the run ends the
/// way quitting does (state saved, devices closed); a second one, while the
/// first is still unanswered, ends the process at once with the signal's
/// default action.

class StopSignals
{
public:
    /// Takes over SIGINT and SIGTERM (from SDL too, which would only queue a
    /// quit event that a headless run never reads) and clears the request.
    static void Install();
    /// Gives both signals back their default action.
    static void Uninstall();
    /// True once a stop signal arrived after Install().
    static bool Requested();
    /// The signal that asked to stop (SIGINT or SIGTERM), 0 when none did.
    static int Signal();
};
