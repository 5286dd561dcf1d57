#pragma once
// The library's replaceable hooks (the error handler, the prompter, the sound player, the
// password requirement…) are set by functions that return what they replaced. A test that changes
// one does it through a ScopedSeam, which puts the previous value back when the scope ends, so a
// failing check cannot leave the change behind for the next test.
//
//     ScopedSeam noPassword(setExigenciaSenha, [](const QSqlDatabase&) { return false; });

#include <type_traits>
#include <utility>

namespace zeran::test {

template <typename Value> class ScopedSeam
{
public:
    ScopedSeam(Value (*set)(Value), std::type_identity_t<Value> value)
        : m_set(set)
        , m_previous(set(std::move(value)))
    {}
    ~ScopedSeam() { m_set(std::move(m_previous)); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

    const Value& previous() const { return m_previous; }

private:
    Value (*m_set)(Value);
    Value m_previous;
};

} // namespace zeran::test
