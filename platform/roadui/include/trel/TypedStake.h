#pragma once
/// Stakes typed as designers write them: "K1+200", "k1+200.5", "1+200", "-K0+012.345", blanks
/// allowed around '+'. Such a text is a displayed station; the station equations turn it back
/// into the axis's own stake. A plain number is the axis's own stake as it stands.
#include <string>

namespace trel {

class AxisDbObject;

class TypedStake {
public:
    enum class Result {
        Stake,          ///< read; `stake` is the axis's own stake
        NotAStake,      ///< neither a number nor kilometre-plus-metres
        MetresTooLarge, ///< the metres after '+' are 1000 or more
        InGap,          ///< a station the axis skips (a forward jump of an equation)
        InOverlap,      ///< a station the axis shows twice (a backward jump)
    };

    /// The displayed station written in kilometre-plus-metre form; false for anything else
    /// (plain numbers included). `metresTooLarge` tells "K1+1200" from text that is no stake.
    static bool ReadStation(const std::wstring& text, double& station, bool* metresTooLarge = nullptr);
    /// Whether more typing can still make a stake of the text ("K1+", "-k0", "1+2").
    static bool IsBeginning(const std::wstring& text);
    /// The axis's own stake for a typed text. Without an axis a station is taken as it stands.
    static Result Read(const std::wstring& text, const AxisDbObject* axis, double& stake);
    /// Why a text gave no stake, for the prompt line (translated); empty for Result::Stake.
    static std::wstring Why(Result result, const std::wstring& text);
    /// Why a typed stake is refused though it reads: it lies beyond the axis, whose first and last
    /// displayed stakes are given (translated).
    static std::wstring WhyOffAxis(const std::wstring& text, const std::wstring& first, const std::wstring& last);
};

}  // namespace trel
