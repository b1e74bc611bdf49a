"""rotlines.spectrum against ltespec's CSV: one component from the
command line's options, the two components of examples/hyperfine.toml,
two species in one gas, channels given by their centres; to the last bit
(the CSV writes the shortest text that reads back as the same double)."""
import numpy as np
import pytest

import rotlines
from helpers import column, read_csv, same

# A made-up linear molecule whose J = 1-0 line falls between the hyperfine
# components of examples/hfx.cat.
U93 = """U93, a made-up linear molecule: its J = 1-0 line at 93.1741 GHz
4
Level labels
J=0
J=1
J=2
J=3
Level  Energy (K)  Degeneracy
1    0.0         1
2    4.471652    3
3   13.414956    5
4   26.829912    7
Upper  Lower  A (s-1)  Frequency (GHz)
2  1  2.0E-05  93.1741
3  2  1.9E-04  186.3481
"""

# (ltespec's options, the component's keys beyond the species, spectrum's keywords)
ONE_COMPONENT = [
    (["-T", 20, "-w", 1.5], {"tex_k": 20, "fwhm_kms": 1.5}, {}),
    (["-T", 20, "-w", 1.5, "--vlsr", 5, "--tbg", 0], {"tex_k": 20, "fwhm_kms": 1.5, "vlsr_kms": 5},
     {"tbg": 0.0}),
    (["-T", 8, "-w", 0.4, "--size", 20, "--dish", 12], {"tex_k": 8, "fwhm_kms": 0.4, "size_arcsec": 20},
     {"dish_m": 12.0}),
    (["-T", 35, "-w", 3, "--size", 10, "--beam", 22], {"tex_k": 35, "fwhm_kms": 3, "size_arcsec": 10},
     {"beam_arcsec": 22.0}),
]


@pytest.mark.parametrize("options,keys,kwargs", ONE_COMPONENT)
def test_one_component_equals_ltespec(examples, program, tmp_path, co, options, keys, kwargs):
    rows = read_csv(program("ltespec", "-N", 1e16, *options, "--band", "115.2685:115.2735",
                            "--channel", 0.25, examples / "co.lamda", cwd=tmp_path).stdout)
    by_file = {"file": str(examples / "co.lamda"), "column_cm2": 1e16, **keys}
    by_molecule = {"molecule": co, "column_cm2": 1e16, **keys}
    for component in (by_file, by_molecule):
        freq, tb, tau = rotlines.spectrum(component, band=(115.2685, 115.2735), channel_mhz=0.25,
                                          **kwargs)
        assert tb.shape == tau.shape == freq.shape == (len(rows),)
        assert same(freq, column(rows, "freq_ghz"))
        assert same(tb, column(rows, "tb_k"))
        assert same(tau, column(rows, "tau_CO"))


def test_two_components_of_the_model_file(examples, program, tmp_path):
    rows = read_csv(program("ltespec", "--model", examples / "hyperfine.toml", cwd=tmp_path).stdout)
    common = {"file": str(examples / "hfx.cat"),
              "partition_table": str(examples / "hfx_partition.txt")}
    cold = {**common, "name": "cold", "column_cm2": 1.5e13, "tex_k": 7, "fwhm_kms": 0.6,
            "vlsr_kms": 0, "size_arcsec": 15}
    warm = {**common, "name": "warm", "column_cm2": 3e13, "tex_k": 12, "fwhm_kms": 2.5,
            "vlsr_kms": 1.2, "size_arcsec": 18}
    freq, tb, tau = rotlines.spectrum([cold, warm], band=(93.1705, 93.1765), channel_mhz=0.02,
                                      beam_arcsec=27)
    assert tau.shape == (2, len(rows)) and tb.shape == (len(rows),)
    assert same(freq, column(rows, "freq_ghz"))
    assert same(tb, column(rows, "tb_k"))
    assert same(tau[0], column(rows, "tau_cold"))
    assert same(tau[1], column(rows, "tau_warm"))


def test_two_species_in_one_gas(examples, program, tmp_path):
    u93 = tmp_path / "u93.dat"
    u93.write_text(U93)
    rows = read_csv(program("ltespec", "-T", 10, "-w", 1.5, "-N", "2e13,3e13", "--partition-table",
                            examples / "hfx_partition.txt", "--band", "93.172:93.1755",
                            "--channel", 0.05, examples / "hfx.cat", u93, cwd=tmp_path).stdout)
    gas = {"tex_k": 10, "fwhm_kms": 1.5, "species": [
        {"file": str(examples / "hfx.cat"), "column_cm2": 2e13,
         "partition_table": str(examples / "hfx_partition.txt")},
        {"molecule": rotlines.read(str(u93)), "column_cm2": 3e13}]}
    freq, tb, tau = rotlines.spectrum(gas, band=(93.172, 93.1755), channel_mhz=0.05)
    assert same(freq, column(rows, "freq_ghz"))
    assert same(tb, column(rows, "tb_k"))
    # The component's opacity is that of its two species together; ltespec
    # writes each species' channel mean, taken on its own lines' quadrature
    # nodes, which hold the mean to 1e-6 of the peak.
    both = column(rows, "tau_hfx") + column(rows, "tau_u93")
    assert np.allclose(tau, both, rtol=0, atol=1e-6 * both.max())
    assert np.any(column(rows, "tau_u93") > 0.1)


@pytest.mark.parametrize("order", ["increasing", "decreasing"])
def test_channels_given_by_their_centres(examples, program, tmp_path, order):
    text = ["115.2705", "115.271", "115.2715", "115.272", "115.2725"]
    if order == "decreasing":
        text = text[::-1]
    centres = np.array([float(f) for f in text])
    observed = tmp_path / "observed.csv"
    observed.write_text("freq_ghz,tb_k\n" + "".join(f"{f},0\n" for f in text))
    rows = read_csv(program("ltespec", "-N", 1e16, "-T", 20, "-w", 1.5, "--observed", observed,
                            examples / "co.lamda", cwd=tmp_path).stdout)
    freq, tb, tau = rotlines.spectrum({"file": str(examples / "co.lamda"), "column_cm2": 1e16,
                                       "tex_k": 20, "fwhm_kms": 1.5}, centres)
    assert set(freq) == set(centres)
    increasing = np.argsort(freq)  # ltespec writes the channels from the lowest
    assert same(freq[increasing], column(rows, "freq_ghz"))
    assert same(tb[increasing], column(rows, "tb_k"))
    assert same(tau[increasing], column(rows, "tau_CO"))


@pytest.mark.parametrize("component,kwargs", [
    ({"column_cm2": 1e16, "fwhm_kms": 1.5}, {"band": (115.27, 115.272), "channel_mhz": 0.25}),
    ({"column_cm2": 1e16, "tex_k": 20, "fwhm_kms": 1.5}, {}),
    ({"column_cm2": 1e16, "tex_k": 20, "fwhm_kms": 1.5}, {"band": (115.272, 115.27), "channel_mhz": 0.25}),
    ({"column_cm2": 1e16, "tex_k": 20, "fwhm_kms": 1.5}, {"band": (115.27, 115.272), "channel_mhz": 0}),
    ({"column_cm2": -1.0, "tex_k": 20, "fwhm_kms": 1.5}, {"band": (115.27, 115.272), "channel_mhz": 0.25}),
])
def test_refused(examples, component, kwargs):
    with pytest.raises(ValueError):
        rotlines.spectrum({"file": str(examples / "co.lamda"), **component}, **kwargs)


def test_quantities(examples):
    u = pytest.importorskip("astropy.units")
    component = {"file": str(examples / "co.lamda"), "column_cm2": 1e16, "tex_k": 20, "fwhm_kms": 1.5}
    plain = rotlines.spectrum(component, band=(115.2685, 115.2735), channel_mhz=0.25)
    given = rotlines.spectrum({**component, "tex_k": 20 * u.K, "fwhm_kms": 1500 * u.m / u.s},
                              band=(115268.5 * u.MHz, 115273.5 * u.MHz), channel_mhz=250 * u.kHz)
    for a, b in zip(plain, given):
        assert np.allclose(a, b, rtol=1e-9, atol=1e-12)
    with pytest.raises(u.UnitConversionError):
        rotlines.spectrum({**component, "tex_k": 20 * u.s}, band=(115.2685, 115.2735),
                          channel_mhz=0.25)
