#pragma once
// The well-known names of the post office's command boxes. A command is a Message addressed
// to one of them: the mailing-list manager serves "createMailingList" and
// "createUntrustedMailingList"; mailboxes send "watch" and "unwatch" to whatever router sits
// behind the events handler; "mailBox" is the key of mailing-list notices; the other names are
// reserved for that router.
#include <string_view>

namespace wirelace {

struct PostOfficeCommandNames {
    static constexpr std::u16string_view error = u"error";
    static constexpr std::u16string_view unregisterPostOffice = u"unregisterPostOffice";
    static constexpr std::u16string_view registerMailBox = u"registerMailBox";
    static constexpr std::u16string_view unregisterMailBox = u"unregisterMailBox";
    static constexpr std::u16string_view watch = u"watch";
    static constexpr std::u16string_view unwatch = u"unwatch";
    static constexpr std::u16string_view createMailingList = u"createMailingList";
    static constexpr std::u16string_view createUntrustedMailingList = u"createUntrustedMailingList";
    static constexpr std::u16string_view mailBox = u"mailBox";
    static constexpr std::u16string_view reliableChannelMailBox = u"RELIABLECHANNELMAILBOX";
};

} // namespace wirelace
