#pragma once

#include <exception>
#include <thread>

// Runs beside() on a second thread while this thread runs here(), and
// returns once both have ended. An exception of either (memory running out,
// say) reaches the caller only then, so that nothing either uses is gone
// while the other still runs.
template <typename Beside, typename Here>
void RunBeside(Beside&& beside, Here&& here)
{
    std::exception_ptr besideFailure;
    std::thread other([&] {
        try
        {
            beside();
        }
        catch (...)
        {
            besideFailure = std::current_exception();
        }
    });
    try
    {
        here();
    }
    catch (...)
    {
        other.join();
        throw;
    }
    other.join();
    if (besideFailure)
        std::rethrow_exception(besideFailure);
}
