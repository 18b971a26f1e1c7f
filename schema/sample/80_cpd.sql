-- CPD: Ms McAllister (individual 10) records her hours in three yearly periods of the
-- surveyors scheme; Miss Cameron (individual 18) has started the student record and has no
-- periods yet. Units, states and grades are lookups (CPDU, CPDS, CPDG).

INSERT INTO cpd_grade (grade_ref, grade_lookup_ref) VALUES (1, 96);
INSERT INTO cpd_grade (grade_ref, grade_lookup_ref) VALUES (2, 97);
INSERT INTO cpd_grade (grade_ref, grade_lookup_ref) VALUES (3, 98);

INSERT INTO cpd_programme (programme_ref, description, unit) VALUES (1, 'Surveyors CPD scheme 2024 to 2026', 90);
INSERT INTO cpd_programme (programme_ref, description, unit) VALUES (2, 'Student development record', 91);

INSERT INTO ind_programme (ind_prog_ref, individual_ref, programme_ref, value, start_date, end_date, status, grade_ref) VALUES (1, 10, 1, 60, '2024-01-01 00:00:00', '2026-12-31 00:00:00', 92, 2);
INSERT INTO ind_programme (ind_prog_ref, individual_ref, programme_ref, value, start_date, end_date, status, grade_ref) VALUES (2, 18, 2, 0, '2025-09-01 00:00:00', '2026-08-31 00:00:00', 92, NULL);

INSERT INTO cpd_period (period_ref, description) VALUES (1, 'Year 2024');
INSERT INTO cpd_period (period_ref, description) VALUES (2, 'Year 2025');
INSERT INTO cpd_period (period_ref, description) VALUES (3, 'Year 2026');

INSERT INTO ind_period (ind_period_ref, ind_prog_ref, period_ref, value, start_date, end_date, grade_ref) VALUES (1, 1, 1, 20, '2024-01-01 00:00:00', '2024-12-31 00:00:00', 2);
INSERT INTO ind_period (ind_period_ref, ind_prog_ref, period_ref, value, start_date, end_date, grade_ref) VALUES (2, 1, 2, 22.5, '2025-01-01 00:00:00', '2025-12-31 00:00:00', 1);
INSERT INTO ind_period (ind_period_ref, ind_prog_ref, period_ref, value, start_date, end_date, grade_ref) VALUES (3, 1, 3, 6, '2026-01-01 00:00:00', '2026-12-31 00:00:00', NULL);

INSERT INTO cpd_course (course_ref, description) VALUES (1, 'Party wall legislation update');
INSERT INTO cpd_course (course_ref, description) VALUES (2, 'Ethics and professional standards');
INSERT INTO cpd_course (course_ref, description) VALUES (3, 'Building pathology: damp and timber defects');
INSERT INTO cpd_course (course_ref, description) VALUES (4, 'Project management fundamentals');
INSERT INTO cpd_course (course_ref, description) VALUES (5, 'Site safety refresher');
INSERT INTO cpd_course (course_ref, description) VALUES (6, 'Writing expert witness reports');
INSERT INTO cpd_course (course_ref, description) VALUES (7, 'Mentoring a trainee surveyor');

INSERT INTO ind_cpd (ind_CPD_ref, ind_period_ref, course_ref, value, detail, start_date, end_date) VALUES (1, 1, 1, 3, 'Half-day seminar, Leeds', '2024-02-14 09:30:00', '2024-02-14 12:30:00');
INSERT INTO ind_cpd (ind_CPD_ref, ind_period_ref, course_ref, value, detail, start_date, end_date) VALUES (2, 1, 5, 7, 'One-day course with assessment', '2024-05-20 09:00:00', '2024-05-20 17:00:00');
INSERT INTO ind_cpd (ind_CPD_ref, ind_period_ref, course_ref, value, detail, start_date, end_date) VALUES (3, 1, 2, 10, 'Online modules 1 to 5', '2024-09-01 00:00:00', '2024-11-30 00:00:00');
INSERT INTO ind_cpd (ind_CPD_ref, ind_period_ref, course_ref, value, detail, start_date, end_date) VALUES (4, 2, 3, 7, 'Day course at the hospice''s new wing, Durham', '2025-03-11 09:00:00', '2025-03-11 17:00:00');
INSERT INTO ind_cpd (ind_CPD_ref, ind_period_ref, course_ref, value, detail, start_date, end_date) VALUES (5, 2, 6, 14, 'Two-day workshop, Manchester', '2025-06-09 09:00:00', '2025-06-10 17:00:00');
INSERT INTO ind_cpd (ind_CPD_ref, ind_period_ref, course_ref, value, detail, start_date, end_date) VALUES (6, 2, 7, 1.5, 'Monthly session with the trainee surveyor', '2025-10-01 00:00:00', '2025-12-31 00:00:00');
INSERT INTO ind_cpd (ind_CPD_ref, ind_period_ref, course_ref, value, detail, start_date, end_date) VALUES (7, 3, 4, 6, 'Evening classes, weeks 1 to 4', '2026-01-12 18:00:00', '2026-02-02 20:00:00');

INSERT INTO cpd_object (object_ref, description) VALUES (1, 'Keep up to date with legislation');
INSERT INTO cpd_object (object_ref, description) VALUES (2, 'Improve client care');
INSERT INTO cpd_object (object_ref, description) VALUES (3, 'Develop management skills');
INSERT INTO cpd_object (object_ref, description) VALUES (4, 'Maintain professional ethics');

INSERT INTO cpd_source (source_ref, ind_cpd_ref, object_ref) VALUES (1, 1, 1);
INSERT INTO cpd_source (source_ref, ind_cpd_ref, object_ref) VALUES (2, 3, 4);
INSERT INTO cpd_source (source_ref, ind_cpd_ref, object_ref) VALUES (3, 5, 2);
INSERT INTO cpd_source (source_ref, ind_cpd_ref, object_ref) VALUES (4, 6, 3);
INSERT INTO cpd_source (source_ref, ind_cpd_ref, object_ref) VALUES (5, 7, 3);
