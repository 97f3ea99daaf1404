#pragma once
// The fixed endpoints and protocol words that the library's services and the programs built
// on it share. Of them the library itself reads only the local daemon's port.
#include <array>
#include <cstddef>
#include <string_view>

namespace wirelace {

struct WellKnownNames {
    // Where an entry stands in the record.
    enum Index : size_t {
        masterControlTransport1 = 0,
        masterControlHost1 = 1,
        masterControlPort1 = 2,
        masterControlTransport2 = 3,
        masterControlHost2 = 4,
        masterControlPort2 = 5,
        masterControlTransport3 = 6,
        masterControlHost3 = 7,
        masterControlPort3 = 8,
        vantorDaemonPort = 9,
        identify = 10,
        authReply = 11,
        authenticator = 12,
        authPass = 13,
        authFail = 14,
        authError = 15,
        clientAuthenticationData = 16,
        authenticateResponse = 17,
        remoteIP = 18,
        unreliableChannelsReadyOnServer = 19,
        duplicateLoginDisconnection = 20,
        batchIdRequest = 21,
        resourceRequest = 22,
        browserRequest = 23,
        administrativeRequest = 24,
        browserAdministrativeRequest = 25,
        repositoryBrowserChat = 26,
        count = 27
    };

    // The master-control service runs beside the programs of a deployment.
    static constexpr std::array<std::u16string_view, count> values = {
        u"tcp",
        u"localhost",
        u"62455",
        u"tcp",
        u"localhost",
        u"46894",
        u"tcp",
        u"localhost",
        u"49275",
        u"34298",
        u"IDENTIFY: ",
        u"AUTH_REPLY",
        u"AUTHENTICATOR",
        u"PASS",
        u"FAIL",
        u"ERROR",
        u"clientAuthenticationData",
        u"AUTHENTICATE-RESPONSE",
        u"remoteIP",
        u"UNRELIABLE_CHANNELS_READY_ON_SERVER",
        u"You have been disconnected due to duplicate login.",
        u"BATCH_ID_REQUEST",
        u"RESOURCE_REQUEST",
        u"BROWSER_REQUEST",
        u"ADMINISTRATIVE_REQUEST",
        u"BROWSER_ADMINISTRATIVE_REQUEST",
        u"REPOSITORY_BROWSER_CHAT",
    };

    static constexpr std::u16string_view get(Index index) { return values[index]; }
};

} // namespace wirelace
