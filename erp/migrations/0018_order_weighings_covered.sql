-- The station's totals add up the weighings of every order of the planning
-- table and of the day (product and weight of each), after every weighing.
-- The weighings of orders running side by side lie interleaved in the
-- table, one heap page per row, so those totals read as many pages as the
-- day had weighings and grew with the plant's day, not with the station's
-- order. The order's index now carries the product and the weight, so the
-- totals are read from the index alone; the key also ends with the weighing
-- id, the grid's last ordering key, so the order's grid needs no sort.
-- It replaces the order's index, which it covers (the next number reads its
-- first two columns): one index to keep up per weighing, not two.
DROP INDEX zeran_pec.pesagem_desossa_id_ordem_producao_numero_idx;
CREATE INDEX pesagem_desossa_ordem_numero_idx
    ON zeran_pec.pesagem_desossa (id_ordem_producao, numero, id_pesagem_desossa)
    INCLUDE (sequencial_produto, peso);
