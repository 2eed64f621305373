// EnZBufferProperty: depth test, depth write and the test function of a subtree.
#pragma once

#include "engine/main/EnProperty.h"

class EnZBufferProperty : public EnProperty
{
    EN_DECLARE_RTTI(EnZBufferProperty)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    enum ETestFunction : u16
    {
        TEST_ALWAYS,
        TEST_LESS,
        TEST_EQUAL,
        TEST_LESSEQUAL,
        TEST_GREATER,
        TEST_NOTEQUAL,
        TEST_GREATEREQUAL,
        TEST_NEVER,
    };
    static constexpr u16 DEFAULT_FLAGS = 15; // test and write on, TEST_LESSEQUAL

    u32 Type() const override { return ZBUFFER; }

    bool GetZBufferTest() const { return (m_uFlags & 1) != 0; }
    void SetZBufferTest(bool b) { m_uFlags = u16(b ? (m_uFlags | 1) : (m_uFlags & ~1)); }
    bool GetZBufferWrite() const { return (m_uFlags & 2) != 0; }
    void SetZBufferWrite(bool b) { m_uFlags = u16(b ? (m_uFlags | 2) : (m_uFlags & ~2)); }
    ETestFunction GetTestFunction() const { return ETestFunction((m_uFlags >> 2) & 0xF); }
    void SetTestFunction(ETestFunction e) { m_uFlags = u16((m_uFlags & ~0x3C) | ((u16(e) & 0xF) << 2)); }
    u16 GetFlags() const { return m_uFlags; }

    static EnObject* CreateObject(const char* const*, u32);

private:
    u16 m_uFlags = DEFAULT_FLAGS;
};
