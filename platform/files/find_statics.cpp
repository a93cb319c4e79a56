#include "platform/files/find_statics.h"

#include "platform/files/enumeration.h"

FindStatics& FindStatics::Get() {
    static FindStatics statics;
    return statics;
}

FindStatics::~FindStatics() = default;

// The read-ahead of this module is made here, so that it is whole before the statics are.
FindStatics::StopsReadAhead::StopsReadAhead() {
    ReadAhead::Instance();
}

FindStatics::StopsReadAhead::~StopsReadAhead() {
    ReadAhead::Instance().Stop();
}
