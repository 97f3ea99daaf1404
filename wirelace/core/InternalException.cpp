/*
 * Gives the library's recoverable exceptions their shared constructor and their destructors. The
 * base class holds the message in both encodings, and the subclasses add only their type.
 */
#include "wirelace/core/InternalException.h"

#include "wirelace/core/TextConversion.h"

namespace wirelace {

// The order relies on mMessage being declared before mUtf8: the text is moved into the member
// first and converted from there, as the parameter has been emptied by then.
InternalException::InternalException(std::u16string message)
    : mMessage(std::move(message)), mUtf8(utf16ToUtf8(mMessage))
{
}

// Out-of-line destructors anchor each class's type information in one object file.
InternalException::~InternalException() = default;
// A class added with WIRELACE_DECLARE_EXCEPTION needs its own line here, or the program won't
// link.
NetworkSocketException::~NetworkSocketException() = default;
CanNotOpenException::~CanNotOpenException() = default;
AlreadyClosedException::~AlreadyClosedException() = default;
ClientGeneratedException::~ClientGeneratedException() = default;
ConnectionLostException::~ConnectionLostException() = default;
TimeoutException::~TimeoutException() = default;
InvalidProtocolDataException::~InvalidProtocolDataException() = default;
MemoryAllocationFailureException::~MemoryAllocationFailureException() = default;
ArrayBoundsExceededException::~ArrayBoundsExceededException() = default;
IOException::~IOException() = default;
InvalidProtocolSpecificationException::~InvalidProtocolSpecificationException() = default;
InvalidTransportSpecificationException::~InvalidTransportSpecificationException() = default;
NetworkStartupException::~NetworkStartupException() = default;
ListenerAcceptException::~ListenerAcceptException() = default;
ConfigValueException::~ConfigValueException() = default;
ConfigParseException::~ConfigParseException() = default;
ConfigDuplicateValueException::~ConfigDuplicateValueException() = default;

} // namespace wirelace
