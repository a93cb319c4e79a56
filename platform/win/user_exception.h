#pragma once

// Thrown by data exchange to end an exchange whose check failed, after the user has been told.
// The layer's per-message handler (dispatch.h) ends a message that throws it and goes on.

#include <exception>

class CUserException : public std::exception {
public:
    const char* what() const noexcept override { return "data exchange check failed"; }
};
