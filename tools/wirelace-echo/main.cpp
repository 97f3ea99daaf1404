// wirelace-echo PORT [station options]
// Listens on 127.0.0.1:PORT with "line:UNIX" and sends every line it receives back on the
// same connection. PORT 0 takes a free port; the line "listening on N" names the port once
// the listener is open. Without "--application-id=NAME" the tool runs without configuration;
// with it, it fetches NAME.cfg from the configuration directory ("--configuration-directory",
// "--config-file" and "--application-uname" work as for every station program).
#include <iostream>
#include <string>
#include <vector>

#include "EchoService.h"
#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/TCPListener.h"
#include "wirelace/core/TCPListeningSocket.h"
#include "wirelace/core/TextConversion.h"

using namespace wirelace;

namespace {

bool isPort(const std::string& text)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::stoul(text) <= 65535;
}

int fail(const std::u16string& message)
{
    std::cerr << "wirelace-echo: " << wideToNarrow(message) << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !isPort(argv[1])) {
        std::cerr << "usage: wirelace-echo PORT [--application-id=NAME] [--configuration-directory=ADDRESS]"
                     " [--config-file=PATH] [--application-uname=NAME]"
                  << std::endl;
        return 2;
    }
    std::vector<std::u16string> options;
    for (int i = 2; i < argc; ++i)
        options.push_back(narrowToWide(argv[i]));
    std::vector<const char16_t*> optionPointers;
    for (const std::u16string& option : options)
        optionPointers.push_back(option.c_str());

    try {
        ApplicationStation* station = ApplicationStation::instance();
        station->initialize(static_cast<int>(optionPointers.size()), optionPointers.data(), u"--OFFLINE--", false,
                            false);
        EchoService echo;
        ConnectionDomain* domain = new ConnectionDomain(u"wirelace-echo", true);
        Listener* listener = domain->addListener(u"tcp:127.0.0.1:" + narrowToWide(argv[1]), u"line:UNIX", &echo);
        std::cout << "listening on " << static_cast<TCPListener*>(listener)->getSocket()->getLocalPort() << std::endl;
        return station->run();
    } catch (const FatalError& error) {
        return fail(error.getMessage());
    } catch (const InternalException& error) {
        return fail(error.getMessage());
    }
}
